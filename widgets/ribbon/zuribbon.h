#pragma once

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <functional>

class QGridLayout;
class QHBoxLayout;
class ZuMenu;
class ZuRibbonMainButton;
class ZuRibbonTab;
class ZuToolbarScrollWidget;

// Item sizes: 1 small (icon only), 2 medium (text beside the icon), 4 large (text under it).
namespace ZuRibbonSize {
constexpr int Small = 1;
constexpr int Medium = 2;
constexpr int Large = 4;
// 1 -> 2, 2 and 4 -> 4; others stay.
int larger(int p_size);
// 1 and 2 -> 1, 4 -> 2; others stay.
int smaller(int p_size);
}  // namespace ZuRibbonSize

// The second base of every widget placed in a ribbon category: the sizes it may show in.
class ZuRibbonItem {
 public:
  explicit ZuRibbonItem(int p_allowedSizes);
  virtual void sizeChanged(int p_oldSize, int p_newSize);
  virtual ~ZuRibbonItem();
  virtual QWidget* widget() = 0;

  // Accepted only when every bit lies in the allowed mask and the size is not zero.
  void setSize(int p_size);
  int largestAllowedSize() const { return m_largestAllowedSize; }
  int allowedSizes() const { return m_allowedSizes; }
  int size() const { return m_size; }

 private:
  int m_largestAllowedSize;
  int m_allowedSizes;
  int m_size;
};

// The ordinary ribbon button and the base of the pick buttons.
class ZuRibbonToolButton : public QToolButton, public ZuRibbonItem {
  Q_OBJECT

 public:
  ZuRibbonToolButton(QWidget* p_parent, int p_allowedSizes);
  void sizeChanged(int p_oldSize, int p_newSize) override;
  QWidget* widget() override { return this; }

  void applySize(int p_size);

  // The text of a large button on two lines, broken at the blank nearest its middle, when it
  // is wider than the button; other texts stay.
  static QString fittedText(const QString& p_text, const QFontMetrics& p_metrics, int p_width);

 protected:
  void actionEvent(QActionEvent* p_event) override;
  void showEvent(QShowEvent* p_event) override;

 private:
  void fitText();
};

// A vertical line between the items of one category; always a full column.
class ZuRibbonSeparator : public QLabel, public ZuRibbonItem {
  Q_OBJECT

 public:
  explicit ZuRibbonSeparator(QWidget* p_parent = nullptr);
  QWidget* widget() override { return this; }
};

// The second base of the widgets in the tab-button bar.
class ZuRibbonTabBarItem {
 public:
  virtual ~ZuRibbonTabBarItem();
  virtual QString name() const = 0;
};

class ZuRibbonTabButton : public QPushButton, public ZuRibbonTabBarItem {
  Q_OBJECT

 public:
  ZuRibbonTabButton(QWidget* p_parent, const QString& p_objectName, const QString& p_title);
  QString name() const override { return objectName(); }

  ZuRibbonTab* tab() const { return m_tab; }
  void setTab(ZuRibbonTab* p_tab) { m_tab = p_tab; }

 signals:
  void sTabButtonClicked(ZuRibbonTabButton* p_button, bool p_checked);

 public slots:
  void onClicked(bool p_checked);

 private:
  ZuRibbonTab* m_tab = nullptr;
};

class ZuRibbonCategoryContent;

// A titled group of ribbon items; collapses into one drop-down button when space runs out.
class ZuRibbonCategory : public QWidget {
  Q_OBJECT

 public:
  ZuRibbonCategory(QWidget* p_parent,
                   const QString& p_objectName,
                   const QString& p_title,
                   const QIcon& p_icon);

  ZuRibbonCategoryContent* content() const { return m_content; }
  bool addItem(ZuRibbonItem* p_item);
  void setCollapsed(bool p_on);
  bool isCollapsed() const { return m_collapsed; }

  QToolButton* collapsedButton();
  QLabel* titleLabel() const { return m_titleLabel; }
  QWidget* popupHolder();

 private:
  void makeCollapsedParts();

  QIcon m_icon;
  QString m_title;
  ZuRibbonCategoryContent* m_content = nullptr;
  QToolButton* m_collapsedButton = nullptr;
  QWidget* m_popupHolder = nullptr;
  QLabel* m_titleLabel = nullptr;
  bool m_collapsed = false;
  QGridLayout* m_grid = nullptr;
};

// The items of a category, laid out in columns of three small or medium items or one large
// item, at the largest sizes the size limit allows.
class ZuRibbonCategoryContent : public QWidget {
  Q_OBJECT

 public:
  explicit ZuRibbonCategoryContent(QWidget* p_parent);

  bool addItem(ZuRibbonItem* p_item);
  // Puts the item at p_index of the items (clamped to the list).
  bool insertItem(int p_index, ZuRibbonItem* p_item);
  const QList<ZuRibbonItem*>& items() const { return m_items; }
  void relayout();
  bool canGrow() const { return m_sizeLimit < ZuRibbonSize::Large; }
  bool canShrink() const { return m_sizeLimit > ZuRibbonSize::Small; }
  void grow() { m_sizeLimit = ZuRibbonSize::larger(m_sizeLimit); }
  void shrink() { m_sizeLimit = ZuRibbonSize::smaller(m_sizeLimit); }
  void setSizeLimit(int p_limit) { m_sizeLimit = p_limit; }
  int sizeLimit() const { return m_sizeLimit; }

 private:
  QList<ZuRibbonItem*> m_items;
  int m_sizeLimit = ZuRibbonSize::Large;
  QGridLayout* m_grid = nullptr;
};

class ZuRibbonTab : public QWidget {
  Q_OBJECT

 public:
  ZuRibbonTab(QWidget* p_parent, const QString& p_objectName);

  ZuRibbonTabButton* tabButton() const { return m_tabButton; }
  void setTabButton(ZuRibbonTabButton* p_button) { m_tabButton = p_button; }

  bool addCategory(const QString& p_objectName, const QString& p_title);
  bool insertCategory(int p_index, const QString& p_objectName, const QString& p_title);
  ZuRibbonCategory* category(const QString& p_objectName) const;
  QList<ZuRibbonCategory*> categories() const;

  // Work that completes the tab when it is first shown (items a window need not make before
  // its first page); the ribbon runs it, once, before it shows the tab.
  void setFirstShowWork(std::function<void()> p_work) { m_firstShowWork = std::move(p_work); }
  void completeForShow();

 private:
  std::function<void()> m_firstShowWork;
  ZuRibbonTabButton* m_tabButton = nullptr;
  QHBoxLayout* m_box = nullptr;
};

// The ribbon: the tab-button bar headed by the main button and ending in the close-document
// button, and below it the categories of the active tab, fitted to the width.
class ZuRibbonMenu : public QWidget {
  Q_OBJECT

 public:
  explicit ZuRibbonMenu(QWidget* p_parent = nullptr);

  bool addMainButton(const QString& p_text);
  ZuRibbonMainButton* mainButton() const;
  bool addTab(const QString& p_objectName, const QString& p_title);
  bool insertTab(int p_index, const QString& p_objectName, const QString& p_title);
  ZuRibbonTab* tab(const QString& p_objectName) const;
  QList<ZuRibbonTab*> tabs() const;
  // The first visible tab, or null when the tab area is folded.
  ZuRibbonTab* currentTab() const;
  void activateTab(const QString& p_objectName);

  void fitTab(ZuRibbonTab* p_tab, int p_newWidth, int p_oldWidth);
  void prepareTab(ZuRibbonTab* p_tab, int p_width);

  QWidget* tabButtonBar() const { return m_tabButtonBar; }
  QWidget* tabArea() const { return m_tabArea; }
  ZuToolbarScrollWidget* tabAreaScroller() const { return m_tabAreaScroller; }
  QToolButton* closeDocumentButton() const { return m_closeDocumentButton; }
  QToolButton* foldButton() const { return m_foldButton; }

 signals:
  void sCloseDocumentButtonClicked();

 public slots:
  void onTabButtonClicked(ZuRibbonTabButton* p_button, bool p_checked);
  void onMainButtonClicked();
  void onFoldBotAreaButtonClicked();

 protected:
  void resizeEvent(QResizeEvent* p_event) override;

 private:
  void onTabAreaSizeChanged(QSize p_old, QSize p_new);
  void placeFoldButton();
  QList<ZuRibbonTabButton*> tabButtons() const;

  ZuToolbarScrollWidget* m_tabButtonBarScroller = nullptr;
  ZuToolbarScrollWidget* m_tabAreaScroller = nullptr;
  QWidget* m_tabButtonBar = nullptr;
  QWidget* m_tabArea = nullptr;
  QToolButton* m_closeDocumentButton = nullptr;
  QToolButton* m_foldButton = nullptr;
  QHBoxLayout* m_tabButtonBox = nullptr;
  QHBoxLayout* m_tabAreaBox = nullptr;
};

// Style sheet of a ribbon resource, with includes and variables resolved.
QString ZuRibbonStyleSheet(const QString& p_path);
