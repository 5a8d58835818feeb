#pragma once

#include <QImage>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class ZuPrivateTempFolder;
class QToolButton;
class QTreeWidget;
class ZuMainWidget;
class ZuPDFDocument;

// The dialog "Create new document from image(s)/scan(s)": an ordered list of image files and
// scanned pages, how pages are sized, their margins, how an image sits and is scaled on a page
// of fixed size and whether images are stored as JPEG. Create makes a new document with one
// image per page and opens it as a new, modified, unsaved tab.
class ZuPDFImagesScansToPDFWidget : public QWidget {
  Q_OBJECT

 public:
  // The role of column 0 that holds an item's full path.
  static constexpr int PathRole = Qt::UserRole + 1;

  // Runs the whole dialog over the main widget and, when Create was pressed, opens the new
  // document. p_scanOnFirstShow starts a scan as soon as the window shows.
  static void execDialog(ZuMainWidget* p_mainWidget, bool p_scanOnFirstShow);

  ZuPDFImagesScansToPDFWidget(QWidget* p_parent,
                              ZuMainWidget* p_mainWidget,
                              bool p_scanOnFirstShow);
  ~ZuPDFImagesScansToPDFWidget() override;

  // Appends an item for the image file (p_image: the image already in memory, or null).
  // False when no file exists there or it holds no image that may be read; lastAddError()
  // then says why.
  bool addImageFile(const QString& p_path, const QImage* p_image = nullptr);
  QString lastAddError() const { return m_lastAddError; }
  // Resizes columns 0 and 1 to their contents and enables Create when the list has items.
  void updateListState();

  // Makes the new document from the list as the options say and opens it in a new tab of
  // the main widget; false when nothing was opened (the message has been shown).
  bool createDocument();

  // Geometry, in points with y upwards from the page's lower edge.
  static QSizeF imageSizeInPoints(const QSize& p_pixels, int p_dotsPerMeterX, int p_dotsPerMeterY);
  static QSizeF imageSizeInPoints(const QImage& p_image);
  QMarginsF pageMarginsInPoints() const;
  QTransform placementTransform(const QSizeF& p_imageSize, const QSizeF& p_pageSize) const;

  // The scanning helper program to use; empty when none exists.
  QString helperProgramPath() const;

  // Opens the image editor on the item's image; the edited image replaces the item's file by
  // a PNG file in the dialog's temporary folder. False when nothing changed.
  bool editImageOfItem(int p_index);

  bool isCancelled() const { return m_cancelled; }
  bool isBusy() const { return m_busy; }
  QString temporaryFolderPath() const;

 public slots:
  void on_treeWidget_itemSelectionChanged();
  void on_widthUnitComboBox_currentIndexChanged(int p_index);
  void on_heightUnitComboBox_currentIndexChanged(int p_index);
  void on_pageMarginLeftUnitComboBox_currentIndexChanged(int p_index);
  void on_pageMarginTopUnitComboBox_currentIndexChanged(int p_index);
  void on_pageMarginRightUnitComboBox_currentIndexChanged(int p_index);
  void on_pageMarginBottomUnitComboBox_currentIndexChanged(int p_index);
  void on_pageSizeFixedRadioButton_clicked();
  void on_pageSizeIndividualRadioButton_clicked();
  void on_pageMarginsGroupBox_clicked(bool p_checked);
  void on_browseButton_clicked();
  void on_addScanButton_clicked();
  void on_addImgFilesButton_clicked();
  void on_removeButton_clicked();
  void on_createButton_clicked();
  void on_cancelButton_clicked();

 protected:
  void showEvent(QShowEvent* p_event) override;
  bool eventFilter(QObject* p_watched, QEvent* p_event) override;

 private:
  void buildForm();
  void changeUnit(int p_unit);
  void renumber();
  void updateScaleGroups();
  void showError(const QString& p_text);
  void onFirstShown();
  bool makeTemporaryFolder();
  // Scanning (zupdfimagesscanstopdfscan.cpp).
  bool prepareScan();
  void setBusy(bool p_busy);
  void scanWithHelperProgram();
  void scanInProcess();

  ZuMainWidget* m_mainWidget;
  bool m_firstShown = false;
  bool m_cancelled = true;
  bool m_busy = false;
  bool m_scanOnFirstShow;
  int m_unit = 1;
  QString m_lastAddError;
  std::unique_ptr<ZuPrivateTempFolder> m_tempDir;
  QFrame* m_cover = nullptr;

 public:
  // The form's widgets, named as their object names.
  QTreeWidget* treeWidget = nullptr;
  QToolButton* addImgFilesButton = nullptr;
  QToolButton* addScanButton = nullptr;
  QPushButton* removeButton = nullptr;
  QPushButton* browseButton = nullptr;
  QPushButton* createButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QScrollArea* scrollArea = nullptr;
  QLineEdit* titleLineEdit = nullptr;
  QRadioButton* pageSizeIndividualRadioButton = nullptr;
  QRadioButton* pageSizeFixedRadioButton = nullptr;
  QWidget* fixedSizeWidget = nullptr;
  QDoubleSpinBox* widthDoubleSpinBox = nullptr;
  QDoubleSpinBox* heightDoubleSpinBox = nullptr;
  QComboBox* widthUnitComboBox = nullptr;
  QComboBox* heightUnitComboBox = nullptr;
  QGroupBox* pageMarginsGroupBox = nullptr;
  QWidget* pageMarginsWidget = nullptr;
  QDoubleSpinBox* pageMarginLeftDoubleSpinBox = nullptr;
  QDoubleSpinBox* pageMarginTopDoubleSpinBox = nullptr;
  QDoubleSpinBox* pageMarginRightDoubleSpinBox = nullptr;
  QDoubleSpinBox* pageMarginBottomDoubleSpinBox = nullptr;
  QComboBox* pageMarginLeftUnitComboBox = nullptr;
  QComboBox* pageMarginTopUnitComboBox = nullptr;
  QComboBox* pageMarginRightUnitComboBox = nullptr;
  QComboBox* pageMarginBottomUnitComboBox = nullptr;
  QGroupBox* imagePosGroupBox = nullptr;
  QComboBox* imageHAlignComboBox = nullptr;
  QComboBox* imageVAlignComboBox = nullptr;
  QGroupBox* imageScaleGroupBox = nullptr;
  QRadioButton* imageScaleKeepRadioButton = nullptr;
  QRadioButton* imageScaleFitRadioButton = nullptr;
  QRadioButton* imageScaleFitNoUpRadioButton = nullptr;
  QRadioButton* imageScaleStretchRadioButton = nullptr;
  QGroupBox* imageCompressionGroupBox = nullptr;
  QCheckBox* imageJPEGCompressCheckBox = nullptr;
};
