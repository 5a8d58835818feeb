// The small form that edits where a bookmark, a link or a GoTo action leads: a page with a
// view mode and its parameters, or a destination name. It edits a value, never the
// document; every edit is announced, coalesced, by sDelayedChangesMade.

#pragma once

#include <QWidget>

#include "fpdfview.h"
#include "model/zupdfdestination.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimer;
class QToolButton;

class ZuPDFDestinationEditWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ZuPDFDestinationEditWidget(QWidget* p_parent = nullptr);
  ~ZuPDFDestinationEditWidget() override;

  void setDocument(FPDF_DOCUMENT p_document);
  void setLinkType(int p_type);
  void setNamedDestination(const QString& p_name);
  void setDestination(const ZuPDFDestination& p_destination);
  ZuPDFDestination destination() const;
  QString namedDestination() const;
  void setChangesSilenced(bool p_silenced) { m_silenced = p_silenced; }
  void discardPendingChanges();

  // Lengths in the unit of the setting "measure/unit": "25,4000 mm"; a text without a unit
  // reads as 0 points.
  static QString lengthText(double p_points);
  static double readLength(const QString& p_text);
  static QString zoomText(double p_factor);
  static double readZoom(const QString& p_text);

 signals:
  void sDelayedChangesMade();

 public slots:
  void on_viewModeComboBox_currentIndexChanged(int p_index);
  void on_destNameBrowseButton_clicked();
  void onDestNameBrowseDialogSelectRequest(const QString& p_selectedDestName);
  void on_zoomCheckBox_stateChanged(int p_state);
  void on_xCheckBox_stateChanged(int p_state);
  void on_yCheckBox_stateChanged(int p_state);
  void onZoomComboBoxLineEditEditingFinished();
  void onLengthEditingFinished();
  void onChanged();
  void on_destNameLineEdit_textChanged(const QString& p_text);

 private:
  void announceChange();
  void applyCheckBox(QCheckBox* p_box, QWidget* p_field, bool p_zoom);
  void showRows(int p_viewType);

  FPDF_DOCUMENT m_document = nullptr;
  int m_type = 0;
  bool m_silenced = false;
  QTimer* m_pending = nullptr;

  QLabel* m_destNameLabel = nullptr;
  QLineEdit* m_destNameLineEdit = nullptr;
  QToolButton* m_destNameBrowseButton = nullptr;
  QSpinBox* m_pageSpinBox = nullptr;
  QComboBox* m_viewModeComboBox = nullptr;
  QCheckBox* m_zoomCheckBox = nullptr;
  QComboBox* m_zoomComboBox = nullptr;
  QCheckBox* m_xCheckBox = nullptr;
  QLineEdit* m_xLineEdit = nullptr;
  QCheckBox* m_yCheckBox = nullptr;
  QLineEdit* m_yLineEdit = nullptr;
  QLabel* m_rectLabels[4] = {};
  QLineEdit* m_rectEdits[4] = {};
};
