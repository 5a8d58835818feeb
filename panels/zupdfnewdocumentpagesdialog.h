// The dialog that asks which pages to create: a new document's title, page size and count
// (mode 0), or the pages to insert (mode 1): empty pages of a size, or the pages of a PDF
// file, all or a selection. It only collects and checks the answer.

#pragma once

#include <QSizeF>
#include <QString>
#include <QVector>
#include <QWidget>

#include "qpdf/zupdfpagerange.h"

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

class ZuPDFNewDocumentPagesDialog : public QWidget {
  Q_OBJECT

 public:
  struct Result {
    QString title;
    QSizeF pageSize;
    int pageCount = 0;
    bool importPdf = false;
    QString filePath;
    QString password;
    bool someSelection = false;
    QVector<ZuPDFPageRange> pageRanges;
    bool cancelled = true;
  };

  // Mode 0 creates a new document, mode 1 inserts pages. Sizes are in points.
  ZuPDFNewDocumentPagesDialog(QWidget* p_parent,
                              int p_mode,
                              const QSizeF& p_size,
                              int p_pageCount,
                              const QString& p_title);
  ~ZuPDFNewDocumentPagesDialog() override;

  // Shows the dialog modally in a title-bar window and returns the answer.
  static Result exec(QWidget* p_parent,
                     int p_mode,
                     const QSizeF& p_size,
                     int p_pageCount,
                     const QString& p_title);
  // The answer the dialog holds now (the one exec returns when it closes).
  Result result() const;
  bool isCancelled() const { return m_cancelled; }
  int mode() const { return m_mode; }
  int unit() const { return m_unit; }

  // Checks that the file opens (asking for its password when it is encrypted), has pages and
  // no XFA form; false, after saying why, otherwise (silently when a prompt was cancelled).
  static bool checkPdfFile(QWidget* p_parent,
                           const QString& p_path,
                           int& p_pageCount,
                           QString& p_password);
  // Takes a file as the pdf file button does after its file dialog.
  void chooseFile(const QString& p_path);

 public slots:
  void on_stdDINFormatsComboBox_currentIndexChanged(int p_index);
  void on_portraitRadioButton_clicked();
  void on_landscapeRadioButton_clicked();
  void on_widthUnitComboBox_currentIndexChanged(int p_index);
  void on_heightUnitComboBox_currentIndexChanged(int p_index);
  void on_widthDoubleSpinBox_valueChanged(double p_value);
  void on_heightDoubleSpinBox_valueChanged(double p_value);
  void on_cancelButton_clicked();
  void on_createButton_clicked();
  void on_typeEmptyPagesRadioButton_clicked(bool p_checked);
  void on_typeImportPDFRadioButton_clicked(bool p_checked);
  void on_pdfFileButton_clicked();
  void on_selectAllPagesRadioButton_clicked(bool p_checked);
  void on_selectSomePagesRadioButton_clicked(bool p_checked);
  void on_pageSelectionHelpButton_clicked();

 private:
  void buildForm();
  bool emptyPagesChosen() const;
  int pageCount() const;
  QSizeF pageSizeInPoints() const;
  void fillStandardFormats(int p_preselectId);
  void setUnit(int p_unit);
  void applyOrientation();
  void updateOrientationButtons();
  void showError(const QString& p_text);

  bool m_cancelled = true;
  bool m_unitGuard = false;
  bool m_valueGuard = false;
  bool m_orientationGuard = false;
  bool m_formatGuard = false;
  int m_mode = 0;
  int m_unit = 2;

  QGroupBox* m_documentGroupBox = nullptr;
  QLineEdit* m_titleLineEdit = nullptr;
  QGroupBox* m_typeGroupBox = nullptr;
  QRadioButton* m_typeEmptyPagesRadioButton = nullptr;
  QRadioButton* m_typeImportPDFRadioButton = nullptr;
  QStackedWidget* m_typeStackedWidget = nullptr;
  QComboBox* m_stdDINFormatsComboBox = nullptr;
  QRadioButton* m_portraitRadioButton = nullptr;
  QRadioButton* m_landscapeRadioButton = nullptr;
  QDoubleSpinBox* m_widthDoubleSpinBox = nullptr;
  QComboBox* m_widthUnitComboBox = nullptr;
  QDoubleSpinBox* m_heightDoubleSpinBox = nullptr;
  QComboBox* m_heightUnitComboBox = nullptr;
  QSpinBox* m_countPagesSpinBox = nullptr;
  QLineEdit* m_pdfFileLineEdit = nullptr;
  QPushButton* m_pdfFileButton = nullptr;
  QRadioButton* m_selectAllPagesRadioButton = nullptr;
  QRadioButton* m_selectSomePagesRadioButton = nullptr;
  QLineEdit* m_pageSelectionLineEdit = nullptr;
  QToolButton* m_pageSelectionHelpButton = nullptr;
  QPushButton* m_createButton = nullptr;
  QPushButton* m_cancelButton = nullptr;
};
