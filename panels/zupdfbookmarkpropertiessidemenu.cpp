/*
 * Shows the label, color, style and link target of one outline bookmark in a side menu and writes
 * the edits back when Apply is clicked. attachProperties fills the widgets from the document, the
 * change slots mark the form as edited, and on_applyButton_clicked compares each widget with the
 * bookmark, writes what differs and then loads the form again. Along the way it gathers an undo
 * command and a set of change flags, which go to the document view as a history entry and a change
 * report. detachProperties offers to apply pending edits before it lets go of the bookmark.
 * m_loading separates edits by the user from values set by the code.
 */
#include "panels/zupdfbookmarkpropertiessidemenu.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <memory>
#include <optional>

#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfbookmarkundoredocmds.h"
#include "model/zuchangereport.h"
#include "model/zupdfaction.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumenthelpers.h"
#include "model/zupdfidmarking.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfactiontreeeditwidget.h"
#include "panels/zupdfdestinationeditwidget.h"
#include "panels/zupdflinktargetform.h"
#include "panels/zupdfnarrowform.h"
#include "panels/zupdfproperties.h"
#include "panels/zupdfsidepanelutils.h"
#include "pdf/doc/fpdf_zu_bookmark.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zucolorpickbutton.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zustackedwidget.h"
#include "widgets/kit/zuwidgetservices.h"

namespace {
constexpr int kBookmarkKind = 1;
// Kinds are the bookmark's target type and the row of the link type box at once: 0 no target, 1
// destination, 2 named destination, 3 action. Reordering the rows would break both loading and
// applying.
constexpr int kActionKind = 3;
}  // namespace

ZuPDFBookmarkPropertiesSideMenu::ZuPDFBookmarkPropertiesSideMenu(QWidget* p_parent,
                                                                 ZuPDFDocumentView* p_view)
    : ZuPDFTargetPropertiesSideMenu(p_parent,
                                    ZuPDFSideMenuIds::BookmarkProperties,
                                    p_view,
                                    kBookmarkKind) {
  setWindowTitle(tr("Bookmark properties"));
  QFormLayout* form = beginForm(true);
  QWidget* general = form->parentWidget();
  auto label = [general](const QString& p_text, const QString& p_name) {
    auto* result = new QLabel(p_text, general);
    result->setObjectName(p_name);
    return result;
  };
  m_labelLineEdit = new QLineEdit(general);
  // Object names pair with the on_<object name>_<signal> slots in Qt's connect-by-name scheme, so
  // a name and its slot have to be changed together.
  m_labelLineEdit->setObjectName(QStringLiteral("labelLineEdit"));
  m_colorButton = new ZuColorPickButton(general);
  m_colorButton->setObjectName(QStringLiteral("colorButton"));
  m_styleComboBox = new QComboBox(general);
  m_styleComboBox->setObjectName(QStringLiteral("styleComboBox"));
  // The row number is the PDF outline flag value: 1 is italic, 2 is bold, and 3 is both bits set.
  // The order must stay as it is.
  m_styleComboBox->addItems({tr("Normal"), tr("Italic"), tr("Bold"), tr("Bold and italic")});
  ZuPDFNarrowForm::letShrink(m_styleComboBox);
  form->addRow(label(tr("Label:"), QStringLiteral("labelLabel")), m_labelLineEdit);
  form->addRow(label(tr("Color:"), QStringLiteral("colorLabel")), m_colorButton);
  form->addRow(label(tr("Style:"), QStringLiteral("styleLabel")), m_styleComboBox);
  finishForm();
  // This slot's name does not follow the on_ pattern, so it needs an explicit connection.
  connect(m_colorButton, &ZuColorPickButton::sPickedColorChanged, this,
          &ZuPDFBookmarkPropertiesSideMenu::onPickedColorChanged);
}

ZuPDFBookmarkPropertiesSideMenu::~ZuPDFBookmarkPropertiesSideMenu() = default;

QString ZuPDFBookmarkPropertiesSideMenu::title() const {
  return tr("Bookmark properties");
}

ZuPDFProperties* ZuPDFBookmarkPropertiesSideMenu::shownProperties() const {
  return m_properties;
}

// Setting the text in attachProperties emits this signal too; without the m_loading test, merely
// showing a bookmark would mark it as edited.
void ZuPDFBookmarkPropertiesSideMenu::on_labelLineEdit_textChanged(const QString&) {
  if (!m_loading)
    setEdited();
}

void ZuPDFBookmarkPropertiesSideMenu::on_styleComboBox_currentIndexChanged(int) {
  if (!m_loading)
    setEdited();
}

// Both colors are ignored because Apply compares the button's color with the one stored in the
// bookmark.
void ZuPDFBookmarkPropertiesSideMenu::onPickedColorChanged(const QColor&, const QColor&) {
  if (!m_loading)
    setEdited();
}

void ZuPDFBookmarkPropertiesSideMenu::attachProperties(ZuPDFProperties* p_properties) {
  const ZuEngineLock locker;
  m_loading = true;
  // The cast gives null for a null pointer or another properties type; the widgets then keep their
  // contents, but the buttons are still disabled below.
  m_properties = qobject_cast<ZuPDFBookmarkProperties*>(p_properties);
  if (m_properties && m_properties->document() && m_properties->bookmark()) {
    FPDF_DOCUMENT document = m_properties->document();
    FPDF_BOOKMARK bookmark = m_properties->bookmark();
    m_labelLineEdit->setText(ZuPDFBookmarkHelper::title(bookmark));
    m_colorButton->setPickedColor(ZuPDFBookmarkHelper::color(bookmark));
    const int flags = FPDFBookmark_GetFlags(bookmark);
    // Flags outside 0 to 3 have no row, so the box shows no selection: 2 selects Bold, while 4
    // gives -1.
    m_styleComboBox->setCurrentIndex(flags >= 0 && flags <= 3 ? flags : -1);
    const int kind = FPDFBookmark_GetTargetType(bookmark);
    m_loadedKind = kind;
    m_linkTypeComboBox->setCurrentIndex(kind);
    const ZuPDFDestination destination = ZuPDFBookmarkHelper::destination(document, bookmark);
    const QString name =
        kind == FPDF_TARGET_NAMEDDEST ? ZuPDFBookmarkHelper::namedDestination(bookmark) : QString();
    FPDF_ACTION dictionary = kind == kActionKind ? FPDFBookmark_GetAction(bookmark) : nullptr;
    m_target.load(document, m_properties->formHandle(), m_properties->pageCount(), kind,
                  destination, name, dictionary);
  }
  m_loading = false;
  m_target.setButtonsEnabled(false);
}

// The question has to come before m_properties is reset, since applying still needs the bookmark.
// While the undo history is locked, or without a view, pending edits are dropped without asking.
void ZuPDFBookmarkPropertiesSideMenu::detachProperties(ZuPDFProperties*) {
  ZuPDFDocumentView* view = documentView();
  if (m_properties && m_applyButton->isEnabled() && view && !view->undoRedoHistory()->isLocked()) {
    if (ZuPDFLinkTargetForm::askToApply(
            window(), tr("A bookmark has been modified, but the changes were not applied yet.")))
      on_applyButton_clicked();
  }
  m_properties = nullptr;
  m_target.clear();
  m_target.setButtonsEnabled(false);
}

void ZuPDFBookmarkPropertiesSideMenu::on_applyButton_clicked() {
  ZuPDFDocumentView* view = documentView();
  if (!m_properties || !view || !view->pdfDocument())
    return;
  // Held to the end of the function, and attachProperties takes it again inside, so the lock has
  // to allow nesting.
  const ZuEngineLock locker;
  FPDF_DOCUMENT document = m_properties->document();
  FPDF_BOOKMARK bookmark = m_properties->bookmark();
  if (!document || !bookmark) {
    // The item left the outline while the page was open: its edits have no place to go.
    m_target.setButtonsEnabled(false);
    return;
  }
  std::unique_ptr<ZuPDFBookmarkPropertiesChangeUndoRedoCmd> command;
  if (ZuSidePanelUtils::isUndoRecordingEnabled()) {
    ZuPDFBookmarkIdMarking marking;
    // The command refers to the bookmark by id, not by handle. If no id can be assigned, command
    // stays null and the edits are written without an undo entry.
    if (marking.assignId(document, bookmark, false, -1) && marking.idOf(bookmark) >= 0)
      command = std::make_unique<ZuPDFBookmarkPropertiesChangeUndoRedoCmd>(marking.idOf(bookmark));
  }
  ZuBookmarkChanges changes;
  const QString oldTitle = ZuPDFBookmarkHelper::title(bookmark);
  const QString newTitle = m_labelLineEdit->text();
  if (oldTitle != newTitle) {
    ZuPDFBookmarkHelper::setTitle(bookmark, newTitle);
    if (command)
      command->addTitleChange(oldTitle, newTitle);
    changes |= ZuBookmarkChange::Title;
  }
  const QColor oldColor = ZuPDFBookmarkHelper::color(bookmark);
  const QColor newColor = m_colorButton->pickedColor();
  if (oldColor != newColor) {
    ZuPDFBookmarkHelper::setColor(bookmark, newColor);
    changes |= ZuBookmarkChange::Color;
    if (command)
      command->addColorChange(oldColor, newColor);
  }
  const int oldFlags = FPDFBookmark_GetFlags(bookmark);
  // With no style selected the index is -1, which becomes 0, Normal.
  const int newFlags = qBound(0, m_styleComboBox->currentIndex(), 3);
  if (oldFlags != newFlags) {
    FPDFBookmark_SetFlags(bookmark, newFlags);
    changes |= ZuBookmarkChange::Style;
    if (command)
      command->addFlagsChange(oldFlags, newFlags);
  }
  // The old target is read before the switch overwrites it. Only the optional that matches the old
  // kind gets a value; the other stays empty.
  const int oldKind = FPDFBookmark_GetTargetType(bookmark);
  std::optional<QString> oldName;
  std::optional<ZuPDFDestination> oldDestination;
  if (oldKind == FPDF_TARGET_NAMEDDEST)
    oldName = ZuPDFBookmarkHelper::namedDestination(bookmark);
  if (oldKind == FPDF_TARGET_DEST)
    oldDestination = ZuPDFBookmarkHelper::destination(document, bookmark);
  switch (m_linkTypeComboBox->currentIndex()) {
    case 0:
      FPDFBookmark_ClearTarget(bookmark);
      if (oldKind != FPDF_TARGET_NONE)
        changes |= ZuBookmarkChange::Target;
      break;
    case 1: {
      const ZuPDFDestination destination = m_destEditWidget->destination();
      // A change of kind counts even if both targets lead to the same place: going from a named
      // destination (2) to a plain one (1) leaves oldDestination empty and always writes.
      if (oldKind != FPDF_TARGET_DEST || !oldDestination || destination != *oldDestination) {
        changes |= ZuBookmarkChange::Target;
        ZuPDFBookmarkHelper::setDestination(document, bookmark, destination);
        if (command)
          command->addLinkChange(oldKind, 1, oldDestination, destination, oldName, std::nullopt);
      }
      break;
    }
    case 2: {
      const QString name = m_destEditWidget->namedDestination();
      if (oldKind != FPDF_TARGET_NAMEDDEST || !oldName || name != *oldName) {
        changes |= ZuBookmarkChange::Target;
        // The local array keeps the UTF-8 bytes alive during the call; the length is in bytes, not
        // characters.
        const QByteArray bytes = name.toUtf8();
        FPDFBookmark_SetNamedDest(bookmark, bytes.constData(), bytes.size());
        if (command)
          command->addLinkChange(oldKind, 2, oldDestination, std::nullopt, oldName, name);
      }
      break;
    }
    default:
      changes |= ZuBookmarkChange::Target;
      m_target.writeAction(document, bookmark);
      break;
  }
  // An Apply that recorded no change adds no empty step to the history. release() hands the
  // command over to the entry.
  if (command && command->changeCount() > 0)
    view->pushUndoRedoCmd([&]() {
      auto* entry = new ZuUndoRedoHistoryEntry;
      entry->addCmd(command.release());
      return entry;
    }());
  // Disabled before the report goes out, so that a detach during its processing would not ask
  // about edits already written.
  m_target.setButtonsEnabled(false);
  if (changes) {
    ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::SideMenu, sideMenuId()),
                          ZuReportChangeChanged, ZuReportCategoryBookmark);
    report.addEntity(new ZuFPDFBookmarkReportEntity(bookmark, nullptr, nullptr, true));
    report.setExtraInfos(new ZuBookmarkReportExtraInfos(changes));
    view->processChangeReport(&report);
  }
  // Reads the bookmark back, so the form shows what the document now holds and later edits are
  // compared with that. A null m_properties is accepted here.
  attachProperties(m_properties);
}
