#pragma once

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QWidget>

#include "widgets/kit/zufontfacesource.h"

class QComboBox;
class QLineEdit;
class QListView;
class QSortFilterProxyModel;
class ZuFocusReturn;
class QStandardItemModel;
class QToolButton;
class ZuMenu;

// Picks one face of the font database: a family button that opens a filterable list of all
// families, and beside it the styles of the current family.
class ZuFTFontFaceChooser : public QWidget {
  Q_OBJECT

 public:
  enum Role { FamilyNameRole = Qt::UserRole + 1, StandardRole, StandardBaseIndexRole };

  ZuFTFontFaceChooser(QWidget* p_parent, const QList<const ZuFontFaceEntry*>& p_firstFaces);

  const ZuFontFaceEntry* currentFontFace() const { return m_currentFace; }
  // Shows the face without a signal; with p_styleDifferent the style box lists the family's
  // styles but shows none.
  void setCurrentFontFace(const ZuFontFaceEntry* p_face, bool p_styleDifferent);
  bool isStyleDifferent() const;

  QToolButton* familyButton() const { return m_familyButton; }
  ZuMenu* familyPopup() const { return m_familyPopup; }
  QComboBox* styleComboBox() const { return m_styleComboBox; }
  QLineEdit* filterField() const { return m_filterField; }
  QListView* familyList() const { return m_familyList; }
  QStandardItemModel* familyModel() const { return m_familyModel; }
  QSortFilterProxyModel* familyProxy() const { return m_familyProxy; }

 signals:
  void sCurrentFontFaceChanged(const ZuFontFaceEntry* p_dbFace);

 public slots:
  void onFamilyPopupMenuAboutToShow();
  void onFamilyItemActivated(const QModelIndex& p_index);
  void onStyleComboBoxCurrentItemChanged(int p_currentIndex);
  // The font source has new faces: the family list is built again, the current face kept.
  void onFontFacesChanged();

 protected:
  // The filter field's Up, Down, Page Up and Page Down walk the family list, Return picks the
  // family at hand (the first one shown when none is): a pick by keyboard is one by mouse.
  bool eventFilter(QObject* p_watched, QEvent* p_event) override;

 private:
  void buildFamilyModel();
  // The row p_steps pickable rows away from the current one (from before the first without
  // one), stopping at either end; invalid when the list shows none.
  QModelIndex pickableRow(int p_steps) const;
  // Gives the keyboard back to the widget that had it before the chooser.
  void returnFocus();
  void fillStyles(const ZuFontFaceEntry* p_face);

  QToolButton* m_familyButton = nullptr;
  ZuMenu* m_familyPopup = nullptr;
  QComboBox* m_styleComboBox = nullptr;
  QLineEdit* m_filterField = nullptr;
  const ZuFontFaceEntry* m_currentFace = nullptr;
  // The source the faces shown come from (ZuFontFaceSource::instanceGeneration), and the
  // current face's names: a new source has faces of its own, found again by these names.
  quint64 m_sourceGeneration = 0;
  QString m_currentFamily;
  QString m_currentStyle;
  bool m_currentIsStandard = false;
  QList<const ZuFontFaceEntry*> m_firstFaces;
  ZuFocusReturn* m_focusReturn = nullptr;
  QListView* m_familyList = nullptr;
  QStandardItemModel* m_familyModel = nullptr;
  QSortFilterProxyModel* m_familyProxy = nullptr;
};
