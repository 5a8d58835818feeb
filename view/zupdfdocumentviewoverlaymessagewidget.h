#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class QCheckBox;
class QGraphicsDropShadowEffect;
class QLabel;
class QScrollArea;

// ZuPDFOverlayMessageStyle: chooses the panel's style sheet.
enum ZuPDFOverlayMessageStyle { ZuOverlayInfo = 0, ZuOverlayWarning = 1, ZuOverlayError = 2 };

// ZuPDFOverlayAnchor: where the panel sits in its parent, with the margin to the edges.
enum ZuPDFOverlayAnchor {
  ZuAnchorTopLeft = 0,
  ZuAnchorMiddleLeft = 1,
  ZuAnchorBottomLeft = 2,
  ZuAnchorTopCentre = 3,
  ZuAnchorCentre = 4,
  ZuAnchorBottomCentre = 5,
  ZuAnchorTopRight = 6,
  ZuAnchorMiddleRight = 7,
  ZuAnchorBottomRight = 8,
};

// A small message panel laid over a document view instead of a modal box. With a settings
// key it carries a "Do not show again" switch bound to that key (true means show).
class ZuPDFDocumentViewOverlayMessageWidget : public QWidget {
  Q_OBJECT

 public:
  ZuPDFDocumentViewOverlayMessageWidget(QWidget* p_parent,
                                        const QString& p_title,
                                        const QString& p_message,
                                        int p_style,
                                        const QString& p_settingsKey,
                                        const QSize& p_size,
                                        int p_anchor,
                                        int p_margin);
  ~ZuPDFDocumentViewOverlayMessageWidget() override;

  // The common way to show a message over a document view: 350 x 250 at the bottom left,
  // 10 pixels from the edges. Nothing is shown when the key's setting says not to show it.
  // Returns the shown panel (owned by the parent) or null.
  static ZuPDFDocumentViewOverlayMessageWidget* showMessage(QWidget* p_parent,
                                                            const QString& p_title,
                                                            const QString& p_message,
                                                            int p_style,
                                                            const QString& p_settingsKey);
  // Whether a panel with this key may be shown: no key, a key the settings don't hold, or
  // its value true.
  static bool isAllowedToShow(const QString& p_settingsKey);
  // The top-left corner for the anchor in a parent of p_parentSize; false for an unknown
  // anchor.
  static bool anchoredPosition(int p_anchor,
                               const QSize& p_parentSize,
                               const QSize& p_size,
                               int p_margin,
                               QPoint* p_topLeft);

  // Places the panel by its anchor in the parent's current rectangle.
  void updatePosition();

  QString settingsKey() const { return m_settingsKey; }
  int anchor() const { return m_anchor; }
  QLabel* titleLabel() const { return m_titleLabel; }
  QLabel* messageLabel() const { return m_messageLabel; }
  QCheckBox* doNotShowAgainCheckBox() const { return m_doNotShowAgainCheckBox; }

 public slots:
  void onCloseButtonClicked();

 private:
  QString m_settingsKey;
  QSize m_size;
  int m_anchor;
  int m_margin;
  QLabel* m_titleLabel = nullptr;
  QScrollArea* m_scrollArea = nullptr;
  QWidget* m_scrollAreaContent = nullptr;
  QLabel* m_messageLabel = nullptr;
  QCheckBox* m_doNotShowAgainCheckBox = nullptr;
};

// The soft shadow both message panels cast, and the transparent scroll area they share.
QGraphicsDropShadowEffect* zuOverlayDropShadow(QWidget* p_owner);
void zuMakeScrollAreaTransparent(QScrollArea* p_area, QWidget* p_content);
