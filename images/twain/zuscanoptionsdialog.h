#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>

#include <sane/sane.h>
#include <sane/saneopts.h>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The scan options a user sets before scanning (source, mode, resolution, page size), over
// an open SANE device. "Scan" scans one page, or every page of a document feeder; the dialog
// stays open for more until "Done" hands the pages over or "Cancel" drops them.
//
// With the environment variable ZU_SCAN_UNATTENDED set ("key=value;..." with the keys source,
// mode, resolution, pagesize, scans, cancel) the dialog is not shown: the options are set as
// given, Scan is pressed "scans" times (default 1) and then Done, or Cancel with cancel=1.
class ZuScanOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  ZuScanOptionsDialog(SANE_Handle p_device, QWidget* p_parent = nullptr);
  ~ZuScanOptionsDialog() override;

  // Runs the dialog (or the unattended run); true when the pages are handed over.
  bool run();
  // The scanned pages as packed bitmaps, in scan order.
  QList<QByteArray> pages() const { return m_pages; }
  // The text of the last scan problem; empty when none.
  QString lastError() const { return m_lastError; }

  static bool isUnattended();
  static QMap<QString, QString> unattendedOptions();

 public slots:
  void onScanButtonClicked();
  void onDoneButtonClicked();
  void onCancelButtonClicked();

 private:
  int findOption(const char* p_name) const;
  void fillStringOption(QComboBox* p_box, const char* p_name);
  void fillResolution();
  bool applyOptions();
  bool setStringOption(const char* p_name, const QString& p_value);
  bool setNumberOption(const char* p_name, double p_value);
  // Reads one page; false at the feeder's end (p_end) or on a problem (m_lastError).
  bool scanPage(bool* p_end);
  void updateState();

  SANE_Handle m_device;
  QList<QByteArray> m_pages;
  QString m_lastError;
  QComboBox* m_sourceBox = nullptr;
  QComboBox* m_modeBox = nullptr;
  QComboBox* m_resolutionBox = nullptr;
  QComboBox* m_pageSizeBox = nullptr;
  QLabel* m_stateLabel = nullptr;
  QPushButton* m_scanButton = nullptr;
  QPushButton* m_doneButton = nullptr;
  QPushButton* m_cancelButton = nullptr;
};

// A packed bitmap (40-byte information header, colour table, bottom-up rows padded to four
// bytes) from the SANE frame parameters and samples; empty when the frame kind is unknown.
QByteArray zuSaneFrameToDib(const SANE_Parameters& p_parameters,
                            const QByteArray& p_samples,
                            int p_lines,
                            int p_dotsPerMeter);
