#pragma once

#include <QString>

#include <optional>

// A program version of up to four numbers, or "any", which equals every version.
struct ZuUpdateVersion {
  bool any = false;
  int major = 0;
  int minor = 0;
  int patch = 0;
  int build = 0;

  // The running program's version text.
  static QString currentText();

  // "any", or up to four numbers split at "." (empty parts dropped, parts beyond the fourth
  // ignored, leading zeros and blanks removed, an empty part 0). Nothing for anything else.
  static std::optional<ZuUpdateVersion> parse(const QString& p_text);
  // 1 when p_a is newer, -1 when older, 0 when equal or when either is "any".
  static int compare(const ZuUpdateVersion& p_a, const ZuUpdateVersion& p_b);
};
