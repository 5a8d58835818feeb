#pragma once

#include <QString>
#include <QStringList>

// Expands a style sheet: include lines are replaced by the included text, variable definitions
// ("@name=value;") are collected and every reference "@name@" is replaced by its value.
// Keeps no state between calls.
class ZuStyleSheetPreprocessor {
 public:
  QString process(const QString& p_filePath,
                  bool p_resolveIncludes = true,
                  bool p_resolveVariables = true) const;

 private:
  // p_openFiles: the files being expanded further up; an include of one of them is refused.
  QString processFile(const QString& p_filePath,
                      bool p_resolveIncludes,
                      bool p_resolveVariables,
                      QStringList* p_openFiles) const;
};
