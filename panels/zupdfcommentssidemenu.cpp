/*
 * Fills a side panel with a tree of the document's comments, grouped by one criterion with replies
 * nested under their targets, and lets the user mark, rate, answer and delete them. rebuildTree
 * starts a Build, continueBuild advances it in short slices between event-loop turns, and
 * finishBuild sorts the groups and hands the rows to the tree. From then on onChangeReport patches
 * single rows, using the same labels and order as the build. Rows hold copies of the texts plus a
 * reference that is resolved to the live annotation before an edit. Tree and document selection
 * drive each other, and m_reportSuppressed stops the echo.
 */
#include "panels/zupdfcommentssidemenu.h"

#include <QAction>
#include <QApplication>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfannotationsdeleteundoredocmd.h"
#include "commands/undocmds/zupdfcommentreplyundoredocmds.h"
#include "fpdf_annot.h"
#include "model/zuchangereport.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdates.h"
#include "model/zupdfdocument.h"
#include "model/zupdfidmarking.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfsidepanelutils.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"
#include "pdf/annot/fpdf_zu_annot_review.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewtypes.h"
#include "widgets/kit/zumenu.h"
#include "widgets/kit/zumessageinputbox.h"
#include "widgets/kit/zutreewidget.h"

namespace {

// Sort key of the "(remaining)" group. Groups are ordered by ascending key, so the largest value
// puts comments without a readable date or state behind the others.
constexpr qint64 kRemainingKey = std::numeric_limits<qint64>::max();
// The share of one event-loop turn a rebuild may take.
constexpr qint64 kBuildSliceNs = 4'000'000;

// Indexed by annotation subtype minus one, so the order must follow the subtype numbers 1 to 27.
// The macro just marks the texts for extraction; typeLabel translates them when they are needed.
const char* const kTypeLabels[] = {
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Text"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Link"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Free text"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Line"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Square"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Circle"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Polygon"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Poly line"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Highlighted text"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Underlined text"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Zig-zag underlined text"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Striked out text"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Stamp"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Caret"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Ink"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Popup"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "File attachment"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Sound"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Movie"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Widget"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Screen"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Printer mark"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Trap net"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Watermark"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "3D"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Rich media"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "XFA widget"),
};

// Indexed by review state code. The status menu offers codes 0 to 6; code 7, "Custom", serves as a
// group label for states that come from the document.
const char* const kStateLabels[] = {
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "None"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Accepted"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Rejected"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Completed"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Cancelled"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Deferred"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Future"),
    QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Custom"),
};

// Gives the free functions here the same translation context as the class. Inside member functions
// the class's own tr is found first and hides this one.
QString tr(const char* p_text) {
  return QCoreApplication::translate("ZuPDFCommentsSideMenu", p_text);
}

QString remainingLabel() {
  return QLatin1Char('(') + tr("remaining") + QLatin1Char(')');
}

// Meant for comment rows. Group rows keep their sort key under the same role, so the value has to
// be read according to the kind of row.
ZuPDFAnnotationRef annotationRefOf(const QTreeWidgetItem* p_row) {
  return ZuSidePanelUtils::rowAnnotationRef(p_row, ZuPDFCommentsSideMenu::KeyOrAnnotationRole);
}

// Returns -1 for no row. A group row carries no PageRole, which reads as 0 and looks like the
// first page, so callers check for a comment row first.
int pageOf(const QTreeWidgetItem* p_row) {
  return p_row ? p_row->data(0, ZuPDFCommentsSideMenu::PageRole).toInt() : -1;
}

// The selectable flag is what tells the two kinds of rows apart: makeGroupItem clears it and
// comment rows keep it. Changing the flags of a row would therefore change how the whole panel
// treats it.
bool isCommentRow(const QTreeWidgetItem* p_row) {
  return p_row && (p_row->flags() & Qt::ItemIsSelectable);
}

bool isSupported(int p_subtype) {
  return FPDFAnnot_IsSupportedSubtype(FPDF_ANNOTATION_SUBTYPE(p_subtype));
}

// A reply shown under its target: a supported reply that records no state.
bool isShownReply(FPDF_ZU_ANNOTATION p_annotation) {
  return isSupported(FPDFAnnotDict_GetSubtype(p_annotation)) &&
         FPDFAnnotDict_IsReply(p_annotation) && !FPDFAnnotDict_IsReviewState(p_annotation);
}

// Text that does not parse as a PDF date is returned as it stands, so the reader still sees what
// the document holds.
QString formatDate(const QString& p_raw) {
  QDateTime date;
  return parsePdfDate(p_raw, date) ? date.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : p_raw;
}

// The row comes back without a tree or parent, so the caller owns it until it is inserted. The key
// is stored even for criteria that sort by label, where it is -1 and unused.
QTreeWidgetItem* makeGroupItem(const QString& p_label, qint64 p_key) {
  auto* row = new QTreeWidgetItem;
  row->setText(0, p_label);
  row->setData(0, ZuPDFCommentsSideMenu::KeyOrAnnotationRole, qlonglong(p_key));
  row->setFlags(row->flags() & ~Qt::ItemIsSelectable);
  return row;
}

// The remaining criteria, type and author, sort by label. finishBuild and insertCommentItem both
// ask here, so a group added later lands where a full rebuild would have put it.
bool ordersByKey(int p_criterion) {
  return p_criterion == ZuPDFCommentsSideMenu::ByPage ||
         p_criterion == ZuPDFCommentsSideMenu::ByDate ||
         p_criterion == ZuPDFCommentsSideMenu::ByState ||
         p_criterion == ZuPDFCommentsSideMenu::ByMarking;
}

// The ids a state reply or response and its comment need for an undo command.
struct EditIds {
  // -1 means that no id is known. The callers push an undo command when both ids are 0 or more.
  int commentId = -1;
  int replyId = -1;
  bool commentIsReply = false;
  int subtype = 0;
};

// Undo commands refer to annotations by id and not by pointer, so both need one before a command
// is made. A comment that is itself a reply is numbered with the responses, any other one within
// its own subtype. Without p_reply, replyId stays -1.
EditIds assignIds(FPDF_DOCUMENT p_document,
                  int p_page,
                  FPDF_ZU_ANNOTATION p_comment,
                  FPDF_ZU_ANNOTATION p_reply,
                  const ZuPDFAnnotationIdMarking& p_replyMarking) {
  EditIds ids;
  const ZuEngineLock lock;
  ids.subtype = FPDFAnnotDict_GetSubtype(p_comment);
  ids.commentIsReply = FPDFAnnotDict_IsReply(p_comment);
  const ZuPDFAnnotationIdMarking commentMarking =
      ids.commentIsReply ? ZuPDFAnnotationIdMarking::responses()
                         : ZuPDFAnnotationIdMarking::topLevel(ids.subtype);
  // Assigning comes before reading, so that a comment without an id has had the chance to get one
  // when idOf is asked.
  commentMarking.assignId(p_document, p_page, p_comment, false, -1);
  ids.commentId = commentMarking.idOf(p_comment);
  if (p_reply) {
    p_replyMarking.assignId(p_document, p_page, p_reply, false, -1);
    ids.replyId = p_replyMarking.idOf(p_reply);
  }
  return ids;
}

// Wraps the single command in a history entry of its own, which makes it one undo step. Neither
// object is deleted here; both are passed on.
void pushCommand(ZuPDFDocumentView* p_view, ZuUndoRedoCmd* p_command) {
  auto* entry = new ZuUndoRedoHistoryEntry();
  entry->addCmd(p_command);
  p_view->pushUndoRedoCmd(entry);
}

}  // namespace

// A rebuild in steps: pages are read a slice at a time, their comment rows are made outside
// the tree, and the groups go into the tree at the end.
struct ZuPDFCommentsSideMenu::Build {
  struct Group {
    QString label;
    qint64 key;
    // Owned by the Build until finishBuild moves them under a group row. The list must be cleared
    // at that moment, or the destructor would delete rows the tree is using.
    QList<QTreeWidgetItem*> rows;
  };
  // Criterion and user are copied when the build starts, so all slices group by the same values
  // even though the event loop runs in between.
  int criterion = 0;
  QString user;
  int pageCount = 0;
  int page = 0;
  int annotIndex = 0;
  // -1 means the current page has not been opened yet. The next slice then reads the count and
  // collects the replies; a value of 0 or more means the page is being resumed at annotIndex.
  int annotCount = -1;
  // The shown replies of the current page by target, in Annots order.
  QHash<FPDF_ZU_ANNOTATION, QList<FPDF_ZU_ANNOTATION>> replies;
  QList<Group> groups;
  // Maps a label to its index in groups. It holds as long as groups is just appended to, so
  // sorting has to wait until the last lookup is done.
  QHash<QString, int> groupByLabel;
  // True once this build has put a wait cursor on the application's cursor stack. Each override
  // needs exactly one restore, and cancelBuild relies on this flag to give it.
  bool cursorSet = false;

  // Frees the rows of an abandoned build. Deleting a comment row also deletes the reply rows below
  // it, so the top rows of each group are enough.
  ~Build() {
    for (Group& group : groups)
      qDeleteAll(group.rows);
  }
};

ZuPDFCommentsSideMenu::ZuPDFCommentsSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view)
    : QWidget(p_parent), ZuPDFSideMenu(ZuPDFSideMenuIds::Comments, p_view) {
  m_foldAllAction = ZuSidePanelUtils::makeAction(
      this, tr("Fold all"), QStringLiteral(":img/misc/fold_all.svg"), tr("Collapse all comments."));
  m_unfoldAllAction = ZuSidePanelUtils::makeAction(this, tr("Unfold all"),
                                                   QStringLiteral(":img/misc/unfold_all.svg"),
                                                   tr("Expand all comments."));
  m_prevAction = ZuSidePanelUtils::makeAction(
      this, tr("Previous"), QStringLiteral(":img/misc/prev.svg"), tr("Select previous comment."),
      QKeySequence(QKeySequence::MoveToPreviousLine));
  m_prevAction->setEnabled(false);
  m_nextAction = ZuSidePanelUtils::makeAction(
      this, tr("Next"), QStringLiteral(":img/misc/next.svg"), tr("Select next comment."),
      QKeySequence(QKeySequence::MoveToNextLine));
  m_nextAction->setEnabled(false);
  m_groupByAction =
      ZuSidePanelUtils::makeAction(this, tr("Group by"), QStringLiteral(":img/misc/group_by.svg"),
                                   tr("Select a criteria to group comments."));
  // The action's data is the one place where the grouping criterion is kept; groupBy reads it back
  // from there. 0 is the first entry of the group-by menu, "Page".
  m_groupByAction->setData(0);
  m_markedAction = ZuSidePanelUtils::makeAction(this, tr("Marked"), QString(), QString());
  m_markedAction->setCheckable(true);
  m_markedAction->setEnabled(false);
  m_statusAction = ZuSidePanelUtils::makeAction(this, tr("Status"), QString(), QString());
  m_statusMenu = new ZuMenu(this);
  // Each action carries its state code as data, which the triggered handler writes and the
  // about-to-show handler compares. The loop stops at 6, so "Custom" cannot be chosen.
  for (int code = 0; code <= 6; ++code) {
    QAction* state = m_statusMenu->addAction(tr(kStateLabels[code]));
    state->setCheckable(true);
    state->setData(code);
    m_reviewStateActions.append(state);
  }
  m_statusAction->setMenu(m_statusMenu);
  m_statusAction->setEnabled(false);
  connect(m_statusMenu, &QMenu::aboutToShow, this,
          &ZuPDFCommentsSideMenu::onActionReviewStateMenuAboutToShow);
  connect(m_statusMenu, &QMenu::triggered, this,
          &ZuPDFCommentsSideMenu::onActionReviewStateSubActionTriggered);
  m_replyAction = ZuSidePanelUtils::makeAction(this, tr("Reply"), QString(), QString());
  m_replyAction->setEnabled(false);
  m_deleteAction = ZuSidePanelUtils::makeAction(
      this, tr("Delete"), QStringLiteral(":img/misc/delete.svg"), tr("Delete selected comment."),
      QKeySequence(QKeySequence::Delete));
  // Limits the key to the widget the action belongs to. With a window-wide shortcut, Delete
  // pressed in another part of the window could remove the current comment.
  m_deleteAction->setShortcutContext(Qt::WidgetShortcut);
  m_deleteAction->setEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  m_toolBar = new QToolBar(this);
  m_toolBar->setIconSize(QSize(24, 24));
  for (QAction* action : {m_deleteAction, m_prevAction, m_nextAction, m_unfoldAllAction,
                          m_foldAllAction, m_groupByAction})
    m_toolBar->addAction(action);
  layout->addWidget(m_toolBar);

  m_tree = new ZuPDFCommentTreeWidgetWithVariableRowHeight(this);
  ZuSidePanelUtils::setUpTree(m_tree);
  // Comment rows differ in height with their contents. With uniform heights the view would measure
  // one row and use that height for the rest.
  m_tree->setUniformRowHeights(false);
  m_tree->setMouseTracking(true);
  m_delegate.setIndentStep(10);
  // A view does not take ownership of its delegate. This one is a member of the panel, which is
  // why the destructor has to delete the tree itself.
  m_tree->setItemDelegate(&m_delegate);
  layout->addWidget(m_tree, 1);
  connect(&m_delegate, &ZuPDFCommentItemDelegate::sMarkedChanged, this,
          &ZuPDFCommentsSideMenu::onItemDelegateMarkedChanged);
  connect(m_tree, &QTreeWidget::currentItemChanged, this,
          &ZuPDFCommentsSideMenu::onCurrentItemChanged);

  // The tree's own actions make its context menu; Delete's shortcut works while it has focus.
  ZuSidePanelUtils::addTreeActions(
      m_tree, {m_replyAction, m_deleteAction, nullptr, m_markedAction, m_statusAction, nullptr,
               m_prevAction, m_nextAction, nullptr, m_foldAllAction, m_unfoldAllAction, nullptr});
  m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_tree, &QWidget::customContextMenuRequested, this,
          &ZuPDFCommentsSideMenu::onTreeWidgetCustomContextMenuRequested);

  connect(m_foldAllAction, &QAction::triggered, this,
          &ZuPDFCommentsSideMenu::onActionFoldAllTriggered);
  connect(m_unfoldAllAction, &QAction::triggered, this,
          &ZuPDFCommentsSideMenu::onActionUnfoldAllTriggered);
  connect(m_nextAction, &QAction::triggered, this, &ZuPDFCommentsSideMenu::onActionNextTriggered);
  connect(m_prevAction, &QAction::triggered, this, &ZuPDFCommentsSideMenu::onActionPrevTriggered);
  connect(m_groupByAction, &QAction::triggered, this,
          &ZuPDFCommentsSideMenu::onActionGroupByTriggered);
  connect(m_markedAction, &QAction::triggered, this,
          &ZuPDFCommentsSideMenu::onActionMarkedStateTriggered);
  connect(m_replyAction, &QAction::triggered, this,
          &ZuPDFCommentsSideMenu::onActionRespondTriggered);
  connect(m_deleteAction, &QAction::triggered, this,
          &ZuPDFCommentsSideMenu::onActionDeleteTriggered);
}

ZuPDFCommentsSideMenu::~ZuPDFCommentsSideMenu() {
  // Must come first: it takes back a wait cursor that would otherwise outlive the panel and frees
  // rows that have not reached the tree.
  cancelBuild();
  // The tree goes before the delegate it paints with.
  delete m_tree;
  m_tree = nullptr;
}

// Looks an action up by a fixed name that is independent of the translated text. An unknown name
// gives a null pointer.
QAction* ZuPDFCommentsSideMenu::action(const QString& p_name) const {
  const QMap<QString, QAction*> actions{{QStringLiteral("delete"), m_deleteAction},
                                        {QStringLiteral("prev"), m_prevAction},
                                        {QStringLiteral("next"), m_nextAction},
                                        {QStringLiteral("unfoldAll"), m_unfoldAllAction},
                                        {QStringLiteral("foldAll"), m_foldAllAction},
                                        {QStringLiteral("groupBy"), m_groupByAction},
                                        {QStringLiteral("marked"), m_markedAction},
                                        {QStringLiteral("status"), m_statusAction},
                                        {QStringLiteral("reply"), m_replyAction}};
  return actions.value(p_name);
}

QList<QAction*> ZuPDFCommentsSideMenu::reviewStateActions() const {
  return m_reviewStateActions;
}

int ZuPDFCommentsSideMenu::groupBy() const {
  return m_groupByAction->data().toInt();
}

void ZuPDFCommentsSideMenu::setGroupBy(int p_criterion) {
  if (p_criterion == groupBy())
    return;
  // The new criterion has to be stored before the rebuild, because rebuildTree reads it through
  // groupBy. A rebuild already under way is dropped there and started again with the new value.
  m_groupByAction->setData(p_criterion);
  rebuildTree();
}

// ---- Labels and texts ----

QString ZuPDFCommentsSideMenu::typeLabel(int p_subtype) {
  // Subtypes count from 1, the table from 0: subtype 9 reads entry 8, "Highlighted text". Anything
  // outside 1 to 27 gives an empty text, and when grouping by type such a comment is then left out
  // of the tree.
  if (p_subtype < 1 || p_subtype > 27)
    return QString();
  return tr(kTypeLabels[p_subtype - 1]);
}

// Decides which annotations get a row directly under a group. Replies are refused because they are
// shown below their target, and review states because they appear as counters and history of the
// comment they belong to. Group members and the subtypes in the switch get no row of their own.
bool ZuPDFCommentsSideMenu::isListedComment(FPDF_ZU_ANNOTATION p_annotation) {
  const int subtype = FPDFAnnotDict_GetSubtype(p_annotation);
  const bool supported = isSupported(subtype);
  if (supported && FPDFAnnotDict_IsReply(p_annotation))
    return false;
  if (subtype == FPDF_ANNOT_TEXT && FPDFAnnotDict_IsReviewState(p_annotation))
    return false;
  if (supported && FPDFAnnotDict_IsGroupMember(p_annotation))
    return false;
  // A popup with a parent belongs to a comment that is judged separately. One without a parent
  // passes this test and is listed by itself.
  if (subtype == FPDF_ANNOT_POPUP && FPDFAnnotDict_HasPopupParent(p_annotation))
    return false;
  switch (subtype) {
    case FPDF_ANNOT_LINK:
    case FPDF_ANNOT_CARET:
    case FPDF_ANNOT_FILEATTACHMENT:
    case FPDF_ANNOT_WIDGET:
    case FPDF_ANNOT_XFAWIDGET:
      return false;
    default:
      return true;
  }
}

bool ZuPDFCommentsSideMenu::groupLabel(FPDF_ZU_ANNOTATION p_annotation,
                                       int p_page,
                                       FPDF_DOCUMENT p_document,
                                       int p_criterion,
                                       const QString& p_user,
                                       QString* p_label,
                                       qint64* p_key) const {
  *p_key = -1;
  // Label and key are set together: the label identifies the group, the key orders it where
  // ordersByKey says so. For page index 4 this gives "Page 5" with key 4, so page 10 sorts behind
  // page 9, which sorting by text would not do.
  switch (p_criterion) {
    case ByPage:
      *p_label = QStringLiteral("%1 %2").arg(tr("Page")).arg(p_page + 1);
      *p_key = p_page;
      break;
    case ByType:
      *p_label = typeLabel(FPDFAnnotDict_GetSubtype(p_annotation));
      break;
    // An empty label would make the comment disappear from the tree, so comments without an author
    // are gathered under "(none)".
    case ByAuthor: {
      const QString author = ZuPDFAnnotationHelper::author(p_annotation);
      *p_label = author.isEmpty() ? QLatin1Char('(') + tr("none") + QLatin1Char(')') : author;
      break;
    }
    // The label names the day while the key is the full time stamp. Comments of one day share a
    // group through the label, and the group keeps the key of the comment that created it.
    case ByDate: {
      QDateTime date;
      if (parsePdfDate(ZuPDFAnnotationHelper::modificationDateString(p_annotation), date)) {
        *p_label = date.toString(QStringLiteral("dd.MM.yyyy"));
        *p_key = date.toMSecsSinceEpoch();
      } else {
        *p_label = remainingLabel();
        *p_key = kRemainingKey;
      }
      break;
    }
    // Groups by the state the given user has set, not by what others chose. Code 2 gives
    // "Rejected" with key 2. A user without an entry yields -1 and lands in "(remaining)", which
    // is distinct from having set "None", code 0.
    case ByState: {
      ZuPDFAnnotationReplyStates states;
      ZuPDFAnnotationHelper::collectReplyStates(states, p_document, p_annotation, p_page);
      const int code = states.reviewStateByAuthor.value(p_user, -1);
      if (code >= 0 && code <= 7) {
        *p_label = tr(kStateLabels[code]);
        *p_key = code;
      } else {
        *p_label = remainingLabel();
        *p_key = kRemainingKey;
      }
      break;
    }
    // The keys 0 and 1 put the marked comments before the unmarked ones, whatever the translated
    // labels would sort like.
    case ByMarking: {
      ZuPDFAnnotationReplyStates states;
      ZuPDFAnnotationHelper::collectReplyStates(states, p_document, p_annotation, p_page);
      const bool marked = states.markedState == FPDF_REVIEW_STATE_MARKED;
      *p_label = marked ? tr("Marked") : tr("Unmarked");
      *p_key = marked ? 0 : 1;
      break;
    }
    default:
      p_label->clear();
  }
  // False tells the caller to leave the comment out. An unknown criterion ends here too, since its
  // label is cleared.
  return !p_label->isEmpty();
}

QString ZuPDFCommentsSideMenu::stateUsersText(const ZuPDFAnnotationReplyStates& p_states,
                                              int p_code) {
  static const char* const kHeadings[] = {
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Set to \"none\" by"),
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Set to \"accepted\" by"),
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Set to \"rejected\" by"),
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Set to \"completed\" by"),
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Set to \"cancelled\" by"),
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Set to \"deferred\" by"),
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Set to \"future\" by"),
  };
  // kHeadings has seven entries, one for each code from 0 to 6. Other codes, and states nobody has
  // set, give an empty text instead of a heading without names.
  if (p_code < 0 || p_code > 6)
    return QString();
  QStringList users = p_states.authorsByReviewState.value(p_code).values();
  if (users.isEmpty())
    return QString();
  // Sorting gives the names a fixed order that does not depend on how the container hands them
  // out.
  std::sort(users.begin(), users.end());
  return QStringLiteral("<h4>") + tr(kHeadings[p_code]) + QStringLiteral(":</h4>") +
         users.join(QStringLiteral(", "));
}

QString ZuPDFCommentsSideMenu::stateHistoryText(const ZuPDFAnnotationReplyStates& p_states,
                                                int p_maxEntries) {
  if (p_states.states.isEmpty())
    return QString();
  // Indexed by the code stored in the state annotation, which counts differently from
  // kStateLabels: 0 and 1 are the marking, and the review states start at 2. "Accepted" is
  // therefore 3 here but 1 there.
  static const char* const kActions[] = {
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "marking removed"),
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "marking set"),
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "set to \"none\""),
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "set to \"accepted\""),
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "set to \"rejected\""),
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "set to \"completed\""),
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "set to \"cancelled\""),
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "set to \"deferred\""),
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "set to \"future\""),
  };
  QString text =
      QStringLiteral("<h4>") + tr("State history") + QStringLiteral(":</h4><table width=\"350\">");
  int first = 0;
  // Keeps the newest end of the list. With 12 states and a limit of 10, first becomes 2, a row
  // with dots stands for the two left out, and entries 2 to 11 follow.
  if (p_states.states.size() > p_maxEntries) {
    first = p_states.states.size() - p_maxEntries;
    text += QStringLiteral("<tr><td></td><td style=\"text-align=center\">...</td><td></td></tr>");
  }
  for (int i = first; i < p_states.states.size(); ++i) {
    FPDF_ZU_ANNOTATION state = p_states.states.at(i).first;
    const int code = FPDFAnnotDict_GetReviewState(state);
    const int model = FPDFAnnotDict_GetReviewStateModel(state);
    // Entries without a usable code or model are skipped, which also keeps the table index in
    // range. Code 9 is let through because it takes its wording from the annotation and not from
    // kActions, whose last index is 8.
    if (code < 0 || model < 0 || code > 9)
      continue;
    const QString action =
        code == 9 ? tr("set to \"%1\"").arg(ZuPDFAnnotationHelper::reviewStateText(state))
                  : tr(kActions[code]);
    text += QStringLiteral(
                "<tr><td>[%1]</td><td style=\"text-align:right\"><font "
                "style=\"color:#3060ff;\">%2</font>:</td><td>%3</td></tr>")
                .arg(formatDate(ZuPDFAnnotationHelper::modificationDateString(state)),
                     ZuPDFAnnotationHelper::author(state), action);
  }
  return text + QStringLiteral("</table>");
}

QString ZuPDFCommentsSideMenu::datesTableText(const QString& p_modified, const QString& p_created) {
  // Both placeholders are filled by one arg call. A date that could not be parsed is shown raw,
  // and with chained calls a percent sign in it could be taken for a placeholder.
  const QString row = QStringLiteral("<tr><td>%1:</td><td style=\"text-align:right\">%2</td></tr>");
  return QStringLiteral("<table width=\"250\">") + row.arg(tr("Created"), p_created) +
         row.arg(tr("Last modified"), p_modified) + QStringLiteral("</table>");
}

// ---- Rows ----

void ZuPDFCommentsSideMenu::updateItemData(QTreeWidgetItem* p_row, bool p_withStates) const {
  // Resolves the row's annotation again before reading it. If the comment is gone, the null
  // pointer makes the other overload return and the row keeps its old texts.
  updateItemData(p_row, annotationOf(p_row), p_withStates);
}

// Copies what a row shows into its data roles. Without an annotation or document nothing is
// changed. With p_withStates false the marking, counters and history keep their earlier values,
// which suits a change that touched just texts and saves collecting the states again.
void ZuPDFCommentsSideMenu::updateItemData(QTreeWidgetItem* p_row,
                                           FPDF_ZU_ANNOTATION p_annotation,
                                           bool p_withStates) const {
  FPDF_ZU_ANNOTATION annotation = p_annotation;
  FPDF_DOCUMENT document = documentHandle();
  if (!annotation || !document)
    return;
  const int page = pageOf(p_row);
  const ZuEngineLock lock;
  const int subtype = FPDFAnnotDict_GetSubtype(annotation);
  const bool supported = isSupported(subtype);
  const QString modified = formatDate(ZuPDFAnnotationHelper::modificationDateString(annotation));
  // Unsupported subtypes are not asked for a creation date, author or subject. Their modification
  // date stands in for the creation date.
  const QString created =
      supported ? formatDate(ZuPDFAnnotationHelper::creationDateString(annotation)) : modified;
  p_row->setData(0, AuthorRole, supported ? ZuPDFAnnotationHelper::author(annotation) : QString());
  p_row->setData(0, SubjectRole,
                 supported ? ZuPDFAnnotationHelper::subject(annotation) : QString());
  p_row->setData(0, TypeRole, typeLabel(subtype));
  p_row->setData(0, ModifiedRole, modified);
  p_row->setData(0, CreatedRole, created);
  p_row->setData(0, ContentsRole, ZuPDFAnnotationHelper::contents(annotation));
  if (p_withStates) {
    ZuPDFAnnotationReplyStates states;
    ZuPDFAnnotationHelper::collectReplyStates(states, document, annotation, page);
    p_row->setData(0, MarkedRole, states.markedState == FPDF_REVIEW_STATE_MARKED);
    // The six counters stand for codes 1 to 6, so slot 0 holds "accepted" and slot 2 "completed";
    // "none" has no counter. Both role bases need six free role numbers in a row.
    for (int j = 0; j < 6; ++j) {
      p_row->setData(0, FirstStateCountRole + j, states.authorsByReviewState.value(j + 1).size());
      p_row->setData(0, FirstStateUsersRole + j, stateUsersText(states, j + 1));
    }
    p_row->setData(0, StateHistoryRole, stateHistoryText(states));
  }
  p_row->setData(0, DatesTableRole, datesTableText(modified, created));
}

// Builds a complete row outside any tree, so a rebuild can make many of them without the view
// reacting. The caller owns the result until it is added to a parent.
QTreeWidgetItem* ZuPDFCommentsSideMenu::makeCommentItem(FPDF_ZU_ANNOTATION p_annotation,
                                                        int p_page) const {
  auto* row = new QTreeWidgetItem;
  ZuSidePanelUtils::setRowAnnotation(row, KeyOrAnnotationRole, documentHandle(), p_annotation,
                                     p_page);
  // Has to be set before updateItemData, which takes the page from the row when it collects the
  // states. Without it, page 0 would be used.
  row->setData(0, PageRole, p_page);
  // Made from a live annotation: no need to ask the document again.
  updateItemData(row, p_annotation, true);
  return row;
}

QTreeWidgetItem* ZuPDFCommentsSideMenu::addCommentItem(FPDF_ZU_ANNOTATION p_annotation,
                                                       int p_page,
                                                       QTreeWidgetItem* p_parent) {
  if (!p_parent)
    return nullptr;
  QTreeWidgetItem* row = makeCommentItem(p_annotation, p_page);
  p_parent->addChild(row);
  // Expanding works through the tree the item belongs to and does nothing on a loose item, so it
  // follows addChild. Replies added below the row later are then visible at once.
  row->setExpanded(true);
  return row;
}

// Replaces the rows below p_row with the replies the page holds now, level by level: each reply
// row is added and then filled by the same method. It scans the page once per row, which is fine
// for single insertions; a full rebuild indexes the replies of a page up front instead.
void ZuPDFCommentsSideMenu::addReplyItems(QTreeWidgetItem* p_row) {
  removeChildItems(p_row);
  FPDF_ZU_ANNOTATION annotation = annotationOf(p_row);
  FPDF_DOCUMENT document = documentHandle();
  if (!annotation || !document)
    return;
  const int page = pageOf(p_row);
  QList<FPDF_ZU_ANNOTATION> replies;
  {
    const ZuEngineLock lock;
    const int count = FPDFDoc_GetPageAnnotCount(document, page);
    for (int i = 0; i < count; ++i) {
      FPDF_ZU_ANNOTATION candidate = FPDFDoc_GetPageAnnot(document, page, i);
      // A reply that names itself as target must not become its own child, because the recursion
      // would then have no end.
      if (candidate && candidate != annotation && isShownReply(candidate) &&
          FPDFAnnotDict_GetReplyTarget(candidate) == annotation)
        replies.append(candidate);
    }
  }
  for (FPDF_ZU_ANNOTATION reply : replies)
    if (QTreeWidgetItem* child = addCommentItem(reply, page, p_row))
      addReplyItems(child);
}

QTreeWidgetItem* ZuPDFCommentsSideMenu::insertCommentItem(FPDF_ZU_ANNOTATION p_annotation,
                                                          int p_page,
                                                          QTreeWidgetItem* p_parent) {
  FPDF_DOCUMENT document = documentHandle();
  if (!p_annotation || !document)
    return nullptr;
  // The calls below take the engine lock again while this one is held, so the lock has to allow
  // nesting within one thread.
  const ZuEngineLock lock;
  // A listed comment goes into the group its label names and p_parent is ignored. A shown reply
  // needs p_parent. Anything else, such as a review state, gets no row and the method returns
  // null.
  if (isListedComment(p_annotation)) {
    const int criterion = groupBy();
    QString label;
    qint64 key = -1;
    if (!groupLabel(p_annotation, p_page, document, criterion, userName(), &label, &key))
      return nullptr;
    QTreeWidgetItem* group = nullptr;
    // Groups are matched by label, just as the rebuild does it, so a new comment joins an existing
    // group even when its own key differs, for example another time on the same day.
    for (int i = 0; i < m_tree->topLevelItemCount() && !group; ++i)
      if (m_tree->topLevelItem(i)->text(0) == label)
        group = m_tree->topLevelItem(i);
    if (!group) {
      group = makeGroupItem(label, key);
      int at = m_tree->topLevelItemCount();
      // Finds the first group that belongs behind the new one; without one it goes to the end.
      // With page keys 0, 2 and 5 and a new key 3, the loop stops at 5 and inserts at index 2. The
      // strict comparison places it after equal keys.
      for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = m_tree->topLevelItem(i);
        const bool after = ordersByKey(criterion)
                               ? other->data(0, KeyOrAnnotationRole).toLongLong() > key
                               : label < other->text(0);
        if (after) {
          at = i;
          break;
        }
      }
      m_tree->insertTopLevelItem(at, group);
      group->setExpanded(true);
    }
    QTreeWidgetItem* row = addCommentItem(p_annotation, p_page, group);
    addReplyItems(row);
    return row;
  }
  if (isShownReply(p_annotation) && p_parent) {
    QTreeWidgetItem* row = addCommentItem(p_annotation, p_page, p_parent);
    addReplyItems(row);
    return row;
  }
  return nullptr;
}

// Searches depth first and compares the children, not p_row itself. Without p_recursive just the
// direct children are looked at.
QTreeWidgetItem* ZuPDFCommentsSideMenu::findItemBelow(FPDF_ZU_ANNOTATION p_annotation,
                                                      int p_page,
                                                      QTreeWidgetItem* p_row,
                                                      bool p_recursive) const {
  if (!p_row)
    return nullptr;
  for (int i = 0; i < p_row->childCount(); ++i) {
    QTreeWidgetItem* child = p_row->child(i);
    if (annotationRefOf(child).refersTo(p_annotation, p_page))
      return child;
    if (p_recursive)
      if (QTreeWidgetItem* found = findItemBelow(p_annotation, p_page, child, true))
        return found;
  }
  return nullptr;
}

// With p_start the search covers the rows below it, otherwise every group. Group rows themselves
// are not candidates, as their role holds a sort key and not an annotation.
QTreeWidgetItem* ZuPDFCommentsSideMenu::findItem(FPDF_ZU_ANNOTATION p_annotation,
                                                 int p_page,
                                                 QTreeWidgetItem* p_start,
                                                 bool p_recursive) const {
  if (p_start)
    return findItemBelow(p_annotation, p_page, p_start, p_recursive);
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
    if (QTreeWidgetItem* found =
            findItemBelow(p_annotation, p_page, m_tree->topLevelItem(i), p_recursive))
      return found;
  return nullptr;
}

QTreeWidgetItem* ZuPDFCommentsSideMenu::nextCommentItem(QTreeWidgetItem* p_row) const {
  return ZuSidePanelUtils::nextSelectableItem(p_row);
}

QTreeWidgetItem* ZuPDFCommentsSideMenu::previousCommentItem(QTreeWidgetItem* p_row) const {
  return ZuSidePanelUtils::previousSelectableItem(p_row);
}

void ZuPDFCommentsSideMenu::removeChildItems(QTreeWidgetItem* p_row) {
  if (!p_row)
    return;
  // Runs from the last child to the first, so that taking one out does not shift the indexes still
  // to come. Each child is detached before it is deleted.
  for (int i = p_row->childCount() - 1; i >= 0; --i) {
    QTreeWidgetItem* child = p_row->child(i);
    removeChildItems(child);
    delete p_row->takeChild(i);
  }
}

// Accepts null, so the result of findItem can be passed in directly when the annotation has no
// row. The row is taken out of its parent or the tree first and then freed; pointers to it or its
// children are invalid afterwards.
void ZuPDFCommentsSideMenu::removeRow(QTreeWidgetItem* p_row) {
  if (!p_row)
    return;
  removeChildItems(p_row);
  if (QTreeWidgetItem* parent = p_row->parent())
    parent->removeChild(p_row);
  else
    m_tree->takeTopLevelItem(m_tree->indexOfTopLevelItem(p_row));
  delete p_row;
}

// Row heights depend on contents and counters, and new data alone does not make the view measure
// again. Reporting a changed layout does, so this follows insertions and updates.
void ZuPDFCommentsSideMenu::relayoutRows() {
  if (m_tree->model())
    emit m_tree->model()->layoutChanged();
}

void ZuPDFCommentsSideMenu::updateActions() {
  QTreeWidgetItem* current = m_tree->currentItem();
  const bool comment = isCommentRow(current);
  for (QAction* action : {m_markedAction, m_statusAction, m_replyAction, m_deleteAction})
    action->setEnabled(comment);
  // Setting the check from code does not emit triggered, so following the current row does not
  // write a marking into the document.
  m_markedAction->setChecked(comment && current->data(0, MarkedRole).toBool());
  m_nextAction->setEnabled(comment && nextCommentItem(current));
  m_prevAction->setEnabled(comment && previousCommentItem(current));
}

// ---- Filling ----

void ZuPDFCommentsSideMenu::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  // The tree is filled the first time the panel is shown, which spares documents whose comments
  // nobody opens. A build that is still running continues and is not restarted when the panel is
  // hidden and shown again.
  if (isVisible() && !m_built && !m_build)
    rebuildTree();
}

// Ends the current build in every case, abandoned or finished: it restores the cursor, frees the
// rows not handed over and clears m_build. A queued step of the old build sees from m_build that
// it is no longer wanted.
void ZuPDFCommentsSideMenu::cancelBuild() {
  if (!m_build)
    return;
  if (m_build->cursorSet)
    QApplication::restoreOverrideCursor();
  delete m_build;
  m_build = nullptr;
}

void ZuPDFCommentsSideMenu::rebuildTree() {
  cancelBuild();
  m_tree->clear();
  ZuPDFDocument* document = documentView() ? documentView()->pdfDocument() : nullptr;
  // Having no document counts as a completed build with an empty tree, so waiting listeners still
  // get their signal.
  if (!document || !document->handle()) {
    m_built = true;
    emit sTreeBuilt();
    return;
  }
  m_build = new Build;
  m_build->criterion = groupBy();
  m_build->user = userName();
  m_build->pageCount = document->pageCount();
  // The first slice runs right away. If it is enough, finishBuild has already cleared m_build and
  // the wait cursor does not appear; otherwise the cursor stays until cancelBuild takes it back.
  continueBuild();
  if (m_build) {
    m_build->cursorSet = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
}

// Does one slice of work and resumes from the page and index saved in the Build. It ends in one of
// three ways: the document is gone and the build is dropped, the pages are done and finishBuild
// runs, or the next slice is queued.
void ZuPDFCommentsSideMenu::continueBuild() {
  Build* build = m_build;
  FPDF_DOCUMENT document = documentHandle();
  if (!build)
    return;
  if (!document) {
    cancelBuild();
    return;
  }
  QElapsedTimer clock;
  clock.start();
  {
    const ZuEngineLock lock;
    // Both loops check the clock, so a page with many comments can be interrupted as well. The
    // limit of 4,000,000 ns is 4 ms; opening a page and making one comment with its replies are
    // not split, so a slice may run somewhat longer.
    while (build->page < build->pageCount && clock.nsecsElapsed() < kBuildSliceNs) {
      const int page = build->page;
      if (build->annotCount < 0) {
        build->annotCount = FPDFDoc_GetPageAnnotCount(document, page);
        build->annotIndex = 0;
        build->replies.clear();
        for (int i = 0; i < build->annotCount; ++i) {
          FPDF_ZU_ANNOTATION candidate = FPDFDoc_GetPageAnnot(document, page, i);
          // One pass over the page sorts the replies by target, so finding the replies of a
          // comment is a hash lookup and not another scan.
          if (candidate && isShownReply(candidate))
            build->replies[FPDFAnnotDict_GetReplyTarget(candidate)].append(candidate);
        }
      }
      while (build->annotIndex < build->annotCount && clock.nsecsElapsed() < kBuildSliceNs) {
        // The index moves on before the tests below, so an annotation that is skipped is not met
        // again.
        FPDF_ZU_ANNOTATION annotation = FPDFDoc_GetPageAnnot(document, page, build->annotIndex++);
        if (!annotation || !isListedComment(annotation))
          continue;
        QString label;
        qint64 key = -1;
        if (!groupLabel(annotation, page, document, build->criterion, build->user, &label, &key))
          continue;
        QTreeWidgetItem* row = makeCommentItem(annotation, page);
        // Replies nest to any depth; a reply that targets itself somewhere up is not revisited.
        QList<QPair<QTreeWidgetItem*, FPDF_ZU_ANNOTATION>> pending{{row, annotation}};
        QSet<FPDF_ZU_ANNOTATION> seen{annotation};
        // Walks the replies breadth first: each pending entry pairs a row with its annotation, and
        // its replies are attached and queued in turn. A comment with a reply that was itself
        // answered yields three nested rows in three rounds. The seen set makes the walk end even
        // if targets form a loop.
        while (!pending.isEmpty()) {
          const auto next = pending.takeFirst();
          for (FPDF_ZU_ANNOTATION reply : build->replies.value(next.second)) {
            if (reply == next.second || seen.contains(reply))
              continue;
            seen.insert(reply);
            QTreeWidgetItem* child = makeCommentItem(reply, page);
            next.first->addChild(child);
            pending.append({child, reply});
          }
        }
        // A new label appends a group and records its index; a known one adds the row to the group
        // found. Rows within a group thus keep page and annotation order.
        auto found = build->groupByLabel.constFind(label);
        if (found == build->groupByLabel.constEnd()) {
          build->groupByLabel.insert(label, build->groups.size());
          build->groups.append({label, key, {row}});
        } else {
          build->groups[found.value()].rows.append(row);
        }
      }
      // The page is left once its annotations are used up, which includes a page without any. If
      // time ran out first, page and count stay as they are and the next slice goes on without
      // reading the replies again.
      if (build->annotIndex >= build->annotCount) {
        ++build->page;
        build->annotCount = -1;
      }
    }
  }
  // The engine lock is released by now, so the tree is filled and listeners are told without
  // holding it.
  if (build->page >= build->pageCount) {
    finishBuild();
    return;
  }
  // A zero timer lets pending input and painting run before the next slice. With the panel as
  // context the call is dropped if the panel is destroyed, and the comparison ignores a step
  // queued by a cancelled build.
  QTimer::singleShot(0, this, [this, build]() {
    if (m_build == build)
      continueBuild();
  });
}

void ZuPDFCommentsSideMenu::finishBuild() {
  Build* build = m_build;
  // The groups are in order of first appearance so far. A stable sort keeps that order among equal
  // keys, in line with insertCommentItem, which adds a new group behind its equals.
  if (ordersByKey(build->criterion))
    std::stable_sort(build->groups.begin(), build->groups.end(),
                     [](const Build::Group& a, const Build::Group& b) { return a.key < b.key; });
  else
    std::stable_sort(
        build->groups.begin(), build->groups.end(),
        [](const Build::Group& a, const Build::Group& b) { return a.label < b.label; });
  QList<QTreeWidgetItem*> groupRows;
  for (Build::Group& group : build->groups) {
    QTreeWidgetItem* row = makeGroupItem(group.label, group.key);
    row->addChildren(group.rows);
    // addChildren has given the rows to the group item. Clearing the list keeps the Build's
    // destructor from deleting them a second time.
    group.rows.clear();
    groupRows.append(row);
  }
  // All groups go in at once, and expandAll must follow because loose items cannot be expanded.
  m_tree->addTopLevelItems(groupRows);
  m_tree->expandAll();
  m_built = true;
  // Releases the finished Build and its wait cursor. It comes before the signal, so listeners find
  // a filled tree and no build in progress.
  cancelBuild();
  relayoutRows();
  updateActions();
  emit sTreeBuilt();
}

// ---- Selection ----

void ZuPDFCommentsSideMenu::onCurrentItemChanged(QTreeWidgetItem* p_current, QTreeWidgetItem*) {
  updateActions();
  // The actions follow the current row in any case. When the row was chosen because of a selection
  // report, stopping here keeps the panel from answering that report with one of its own.
  if (m_reportSuppressed)
    return;
  ZuPDFDocumentView* view = documentView();
  const bool comment = isCommentRow(p_current);
  FPDF_ZU_ANNOTATION annotation = comment ? annotationOf(p_current) : nullptr;
  const int page = comment ? pageOf(p_current) : -1;
  if (comment && view)
    ZuSidePanelUtils::showAnnotationInView(view, annotation, page, true);
  if (!view)
    return;
  // A group row, or no row at all, arrives here as a null annotation and page -1, which reports an
  // empty selection.
  sendSelectionReport(annotation, page);
}

// Without an annotation the report carries no entity, which onChangeReport reads as nothing being
// selected. The caller must have checked that there is a document view. The report lives on the
// stack and is gone after the call.
void ZuPDFCommentsSideMenu::sendSelectionReport(FPDF_ZU_ANNOTATION p_annotation, int p_page) {
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::SideMenu, sideMenuId()),
                        ZuReportChangeSelection, ZuReportCategoryAnnotation);
  if (p_annotation)
    report.addEntity(new ZuFPDFZuAnnotationReportEntity(p_annotation, p_page));
  documentView()->processChangeReport(&report);
}

void ZuPDFCommentsSideMenu::onActionFoldAllTriggered() {
  m_tree->collapseAll();
}

void ZuPDFCommentsSideMenu::onActionUnfoldAllTriggered() {
  m_tree->expandAll();
  relayoutRows();
}

void ZuPDFCommentsSideMenu::onActionNextTriggered() {
  if (QTreeWidgetItem* next = nextCommentItem(m_tree->currentItem())) {
    // Changing the current item runs onCurrentItemChanged, so stepping through the tree also shows
    // the comment in the view and reports the selection.
    m_tree->setCurrentItem(next);
    m_tree->scrollToItem(next);
  }
}

void ZuPDFCommentsSideMenu::onActionPrevTriggered() {
  if (QTreeWidgetItem* previous = previousCommentItem(m_tree->currentItem())) {
    m_tree->setCurrentItem(previous);
    m_tree->scrollToItem(previous);
  }
}

void ZuPDFCommentsSideMenu::onActionGroupByTriggered() {
  // The position in this list is the criterion value handed to setGroupBy, so the order must match
  // the By constants that groupLabel switches on.
  static const char* const kCriteria[] = {
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Page"),
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Type"),
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Author"),
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Date"),
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "State"),
      QT_TRANSLATE_NOOP("ZuPDFCommentsSideMenu", "Marking"),
  };
  QMenu menu(this);
  for (int i = 0; i < 6; ++i) {
    QAction* choice = menu.addAction(tr(kCriteria[i]));
    choice->setCheckable(true);
    choice->setData(i);
    choice->setChecked(i == groupBy());
  }
  connect(&menu, &QMenu::triggered, this,
          &ZuPDFCommentsSideMenu::onActionGroupBySubActionTriggered);
  QWidget* button = m_toolBar->widgetForAction(m_groupByAction);
  // Opens below the toolbar button. If the toolbar has no widget for the action, the mouse
  // position is used.
  const QPoint at = button ? button->mapToGlobal(button->rect().bottomLeft()) : QCursor::pos();
  menu.exec(at);
}

void ZuPDFCommentsSideMenu::onActionGroupBySubActionTriggered(QAction* p_action) {
  if (p_action)
    setGroupBy(p_action->data().toInt());
}

void ZuPDFCommentsSideMenu::onTreeWidgetCustomContextMenuRequested(QPoint p_pos) {
  if (m_tree->actions().isEmpty())
    return;
  // Brings the enabled and checked states in line with the current row before the menu shows them.
  updateActions();
  QMenu menu(this);
  menu.addActions(m_tree->actions());
  // A scroll area reports context menu positions relative to its viewport, so the viewport does
  // the mapping and not the tree.
  menu.exec(m_tree->viewport()->mapToGlobal(p_pos));
}

// ---- Change reports ----

void ZuPDFCommentsSideMenu::onChangeReport(const ZuChangeReport* p_report) {
  if (!p_report || !documentHandle())
    return;
  if (!p_report->hasCategory(ZuReportCategoryAnnotation) &&
      !p_report->hasCategory(ZuReportCategoryPages))
    return;
  // While a rebuild reads the pages, any edit starts it again.
  if (m_build) {
    // The saved index and the reply pointers of the running build describe the pages before the
    // edit, so it starts over. A selection change alters no page and is ignored until the tree
    // exists.
    if (p_report->kind() != ZuReportChangeSelection)
      rebuildTree();
    return;
  }
  // The first show will read the whole document, so changes before that need no handling.
  if (!m_built)
    return;
  QList<ZuFPDFZuAnnotationReportEntity*> entities;
  for (ZuReportEntity* entity : p_report->entities())
    if (auto* annotation = dynamic_cast<ZuFPDFZuAnnotationReportEntity*>(entity))
      entities.append(annotation);
  switch (p_report->kind()) {
    case ZuReportChangeNew: {
      QTreeWidgetItem* last = nullptr;
      for (ZuFPDFZuAnnotationReportEntity* entity : entities) {
        auto annotation = static_cast<FPDF_ZU_ANNOTATION>(entity->annotation());
        const int page = entity->pageIndex();
        QTreeWidgetItem* parent = nullptr;
        {
          const ZuEngineLock lock;
          // A listed comment finds its group by itself. Of the others, text replies go on if their
          // target already has a row. Review states pass this test as well but are turned away by
          // insertCommentItem, which returns null for them.
          if (!isListedComment(annotation)) {
            if (FPDFAnnotDict_GetSubtype(annotation) != FPDF_ANNOT_TEXT ||
                !FPDFAnnotDict_IsReply(annotation))
              continue;
            parent = findItem(FPDFAnnotDict_GetReplyTarget(annotation), page, nullptr, true);
            if (!parent)
              continue;
          }
        }
        if (QTreeWidgetItem* row = insertCommentItem(annotation, page, parent))
          last = row;
      }
      if (!entities.isEmpty()) {
        relayoutRows();
        if (last)
          m_tree->scrollToItem(last);
      }
      break;
    }
    case ZuReportChangeDeleted:
      for (ZuFPDFZuAnnotationReportEntity* entity : entities)
        removeRow(findItem(static_cast<FPDF_ZU_ANNOTATION>(entity->annotation()),
                           entity->pageIndex(), nullptr, true));
      updateActions();
      break;
    case ZuReportChangeChanged: {
      auto* infos = dynamic_cast<ZuAnnotationReportExtraInfos*>(p_report->extraInfos());
      const ZuAnnotationChanges listed = ZuAnnotationChange::Contents |
                                         ZuAnnotationChange::Properties |
                                         ZuAnnotationChange::ReviewStates;
      // Changes that touch neither contents, properties nor review states do not alter what a row
      // shows, so the search and the new layout are skipped.
      if (!infos || !(infos->changes() & listed))
        break;
      // The states are collected again just when the report names them. A change of contents alone
      // refreshes the texts and leaves marking and counters as they are.
      for (ZuFPDFZuAnnotationReportEntity* entity : entities)
        if (QTreeWidgetItem* row = findItem(static_cast<FPDF_ZU_ANNOTATION>(entity->annotation()),
                                            entity->pageIndex(), nullptr, true))
          updateItemData(row, infos->changes().testFlag(ZuAnnotationChange::ReviewStates));
      relayoutRows();
      updateActions();
      break;
    }
    case ZuReportChangeSelection: {
      // Set around the changes of the current item, whose signal arrives synchronously, so
      // onCurrentItemChanged sends no report back.
      m_reportSuppressed = true;
      // Cleared first, so that a selection without a row in the tree leaves nothing current
      // instead of the previous comment. Of several selected annotations the first one is shown.
      m_tree->setCurrentItem(nullptr);
      if (!p_report->entities().isEmpty() && !entities.isEmpty()) {
        ZuFPDFZuAnnotationReportEntity* first = entities.first();
        if (QTreeWidgetItem* row = findItem(static_cast<FPDF_ZU_ANNOTATION>(first->annotation()),
                                            first->pageIndex(), nullptr, true))
          m_tree->setCurrentItem(row);
      }
      m_reportSuppressed = false;
      break;
    }
    case ZuReportChangePages:
      // Rows store page indexes, and added, removed or moved pages shift those, so the rows cannot
      // be patched one by one.
      rebuildTree();
      break;
    default:
      break;
  }
}

// ---- Edits ----

FPDF_ZU_ANNOTATION ZuPDFCommentsSideMenu::annotationOf(const QTreeWidgetItem* p_row) const {
  return ZuSidePanelUtils::rowAnnotation(p_row, KeyOrAnnotationRole, documentHandle());
}

QString ZuPDFCommentsSideMenu::userName() const {
  return ZuSidePanelUtils::userName();
}

bool ZuPDFCommentsSideMenu::undoEnabled() const {
  return documentView() && ZuSidePanelUtils::isUndoRecordingEnabled();
}

// Asked anew each time and not stored, as the view or its document may be gone by then. Null
// stands for either case and callers stop on it.
FPDF_DOCUMENT ZuPDFCommentsSideMenu::documentHandle() const {
  ZuPDFDocument* document = documentView() ? documentView()->pdfDocument() : nullptr;
  return document ? document->handle() : nullptr;
}

void ZuPDFCommentsSideMenu::markModified() {
  if (documentView() && documentView()->document())
    documentView()->document()->setModified(true);
}

void ZuPDFCommentsSideMenu::onItemDelegateMarkedChanged(QModelIndex p_index, bool p_marked) {
  // An index without a parent is a group row, which has nothing to mark.
  if (!p_index.isValid() || !p_index.parent().isValid())
    return;
  applyMarked(m_tree->itemFromIndex(p_index), p_marked);
}

void ZuPDFCommentsSideMenu::onActionMarkedStateTriggered(bool p_checked) {
  applyMarked(m_tree->currentItem(), p_checked);
}

// Common path of the check box and the "Marked" action. An existing marking reply is updated,
// otherwise one is created; then the undo command is recorded and the row refreshed. Time and uuid
// are taken once, so annotation and command carry the same values.
void ZuPDFCommentsSideMenu::applyMarked(QTreeWidgetItem* p_row, bool p_marked) {
  FPDF_DOCUMENT document = documentHandle();
  if (!isCommentRow(p_row) || !document)
    return;
  FPDF_ZU_ANNOTATION annotation = annotationOf(p_row);
  // A row whose comment is gone acts on nothing.
  if (!annotation)
    return;
  const int page = pageOf(p_row);
  const QString user = userName();
  const QDateTime now = QDateTime::currentDateTime();
  const QUuid uuid = QUuid::createUuid();
  // Read before the marking is written, because undo needs the date from before this change.
  const QDateTime previous = ZuPDFAnnotationHelper::modificationDate(annotation, now);
  FPDF_ZU_ANNOTATION state =
      ZuPDFAnnotationHelper::markedStateAnnotation(document, annotation, page);
  bool created = false;
  // Undo writes back the author the state reply had before.
  QString previousAuthor = user;
  if (state) {
    previousAuthor = ZuPDFAnnotationHelper::author(state);
    ZuPDFAnnotationHelper::updateMarkedState(annotation, state, user, now, p_marked);
  } else {
    state = ZuPDFAnnotationHelper::createMarkedState(document, annotation, page, uuid, user, now,
                                                     p_marked);
    created = true;
  }
  // Nothing written, nothing changed.
  if (!state)
    return;
  // Comes after the write, since the state reply must exist before it can be given an id. If
  // either id is missing no command is pushed, while the marking itself stays.
  if (undoEnabled()) {
    const EditIds ids =
        assignIds(document, page, annotation, state, ZuPDFAnnotationIdMarking::stateReplies());
    if (ids.commentId >= 0 && ids.replyId >= 0)
      pushCommand(documentView(),
                  new ZuPDFCommentMarkedStateChangeUndoRedoCmd(
                      page, ids.commentId, ids.subtype, ids.commentIsReply, ids.replyId, uuid,
                      previousAuthor, user, previous, now, created, !p_marked, p_marked));
  }
  updateItemData(p_row, true);
  relayoutRows();
  m_markedAction->setChecked(p_marked);
  markModified();
}

void ZuPDFCommentsSideMenu::onActionReviewStateMenuAboutToShow() {
  QTreeWidgetItem* current = m_tree->currentItem();
  FPDF_DOCUMENT document = documentHandle();
  if (!isCommentRow(current) || !document)
    return;
  FPDF_ZU_ANNOTATION annotation = annotationOf(current);
  if (!annotation)
    return;
  ZuPDFAnnotationReplyStates states;
  ZuPDFAnnotationHelper::collectReplyStates(states, document, annotation, pageOf(current));
  // A user who has set no state gets the tick at "None", code 0. groupLabel uses -1 for the same
  // case, because there it has to stay apart from "None".
  const int code = states.reviewStateByAuthor.value(userName(), 0);
  for (QAction* state : m_reviewStateActions)
    state->setChecked(state->data().toInt() == code);
}

void ZuPDFCommentsSideMenu::onActionReviewStateSubActionTriggered(QAction* p_action) {
  QTreeWidgetItem* current = m_tree->currentItem();
  FPDF_DOCUMENT document = documentHandle();
  if (!p_action || !isCommentRow(current) || !document)
    return;
  FPDF_ZU_ANNOTATION annotation = annotationOf(current);
  if (!annotation)
    return;
  const int page = pageOf(current);
  const QString user = userName();
  const QDateTime now = QDateTime::currentDateTime();
  const QUuid uuid = QUuid::createUuid();
  const QDateTime previous = ZuPDFAnnotationHelper::modificationDate(annotation, now);
  const int value = p_action->data().toInt();
  // Each choice adds a new state reply instead of changing an earlier one, which is what lets the
  // history list the steps one after another.
  FPDF_ZU_ANNOTATION state =
      ZuPDFAnnotationHelper::createReviewState(document, annotation, page, uuid, user, now, value);
  if (!state)
    return;
  if (undoEnabled()) {
    const EditIds ids =
        assignIds(document, page, annotation, state, ZuPDFAnnotationIdMarking::stateReplies());
    if (ids.commentId >= 0 && ids.replyId >= 0)
      pushCommand(documentView(), new ZuPDFCommentReviewStateCreateUndoRedoCmd(
                                      page, ids.commentId, ids.subtype, ids.commentIsReply,
                                      ids.replyId, uuid, user, previous, now, value));
  }
  updateItemData(current, true);
  relayoutRows();
  markModified();
}

void ZuPDFCommentsSideMenu::onActionRespondTriggered() {
  QTreeWidgetItem* current = m_tree->currentItem();
  FPDF_DOCUMENT document = documentHandle();
  if (!isCommentRow(current) || !document)
    return;
  FPDF_ZU_ANNOTATION annotation = annotationOf(current);
  if (!annotation)
    return;
  const int page = pageOf(current);
  // The box runs its own event loop: pages keep rendering meanwhile, so the engine lock is
  // taken only once the text is there.
  const ZuMessageInputBox::InputResult answer =
      ZuSidePanelUtils::askText(window(), tr("Input a response"), 5, 2000);
  if (answer.cancelled || answer.text.isEmpty())
    return;
  // The row may have gone while the box was open.
  current = m_tree->currentItem();
  // Row, annotation and document are all compared with those from before the box. Changing the
  // current comment meanwhile cancels the answer, so it cannot end up under a different one.
  if (!isCommentRow(current) || annotationOf(current) != annotation || documentHandle() != document)
    return;
  const ZuEngineLock lock;
  const QString user = userName();
  const QDateTime now = QDateTime::currentDateTime();
  const QUuid uuid = QUuid::createUuid();
  FPDF_ZU_ANNOTATION response = ZuPDFAnnotationHelper::createResponse(document, annotation, page,
                                                                      uuid, user, now, answer.text);
  // The target is read back from the response and not assumed to be the chosen comment. The row's
  // parent and the undo command both follow it.
  FPDF_ZU_ANNOTATION target = response ? FPDFAnnotDict_GetReplyTarget(response) : nullptr;
  // Nothing written, nothing changed.
  if (!response || !target)
    return;
  // If the response hangs on something else than the chosen comment, its row is looked for below
  // that comment. Without one no row is added, but the response still counts as written and is
  // recorded.
  QTreeWidgetItem* parent = target == annotation ? current : findItem(target, page, current, true);
  if (parent)
    if (QTreeWidgetItem* row = insertCommentItem(response, page, parent)) {
      relayoutRows();
      m_tree->scrollToItem(row);
    }
  if (undoEnabled()) {
    const EditIds ids =
        assignIds(document, page, target, response, ZuPDFAnnotationIdMarking::responses());
    if (ids.commentId >= 0 && ids.replyId >= 0)
      pushCommand(documentView(), new ZuPDFCommentResponseCreateUndoRedoCmd(
                                      page, ids.commentId, ids.subtype, ids.commentIsReply,
                                      ids.replyId, uuid, user, now, answer.text));
  }
  markModified();
}

void ZuPDFCommentsSideMenu::onActionDeleteTriggered() {
  QTreeWidgetItem* current = m_tree->currentItem();
  if (!isCommentRow(current) || !documentView())
    return;
  // A row whose comment is gone deletes nothing; the row itself goes.
  FPDF_ZU_ANNOTATION annotation = annotationOf(current);
  if (!annotation) {
    removeRow(current);
    updateActions();
    return;
  }
  // The row is removed by the callback and not here. Its page is read while the arguments are
  // evaluated, before the callback can free the row; current must not be used after this call.
  ZuSidePanelUtils::deleteAnnotation(documentView(), sideMenuId(), annotation, pageOf(current),
                                     [this, current]() { removeRow(current); });
  // With the row gone another one, or none, may be current, so the actions are checked again.
  updateActions();
}
