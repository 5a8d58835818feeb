#pragma once

#include <functional>

#include <QString>

class QWidget;

// What the form-field editors need from higher up: the script editor. Set once at start-up;
// unset, the editors offer no script editing.
struct ZuPDFFormDesignServices {
  // Edits |p_code| in place; false when the user cancelled.
  std::function<bool(QWidget* p_parent, QString& p_code)> editScript;

  static ZuPDFFormDesignServices& instance() {
    static ZuPDFFormDesignServices services;
    return services;
  }
};
