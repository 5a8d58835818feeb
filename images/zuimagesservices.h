#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// What the image dialogs use of the parts of the program above them: the application's
// temporary folder and its user-interface language, and the file dialog. Each is set once at
// start-up; until it is set the fallback named beside it serves.
struct ZuImagesServices {
  // A path in the program's temporary folder (fallback: the system's temporary folder).
  std::function<QString(const QString& p_relative)> tempFilePath;
  // The code of the user-interface language; empty when none is chosen (fallback: empty).
  std::function<QString()> currentLanguageCode;
  // A multi-file open dialog (fallback: QFileDialog).
  std::function<QStringList(QWidget* p_parent,
                            const QString& p_caption,
                            const QString& p_filter,
                            const QString& p_selectedFilter)>
      getOpenFileNames;

  static ZuImagesServices& instance();
};
