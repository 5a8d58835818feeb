#pragma once

class QInputMethodEvent;
class QKeyEvent;

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <QVector>

#include <functional>

#include "commands/framework/zupdftoolids.h"
#include "fpdfview.h"
#include "model/zupdftextselecttype.h"
#include "pdf/annot/fpdf_zu_annot.h"

class QAction;
class QColor;
class QMimeData;
class QPoint;
class QWidget;
class ZuChangeReport;
class ZuCommand;
class ZuPDFDocument;
class ZuPDFDocumentSingleView;
class ZuPDFDocumentView;
class ZuPDFViewInputHandler;

// The parts of a document view that the tools, the interaction layer, the comment pop-ups,
// the side panels and the form fields fill in. Each part has a small base here that the later
// folder derives from and registers in ZuPDFDocumentViewParts at start-up; until then the
// bases themselves serve, doing the least that keeps a tab consistent.

// The comment tool formatting's values as the comment formatting commands show them.
struct ZuPDFCommentFormattingState {
  int strokeColorType = 0;
  QVariant strokeColor;
  int strokeColorPossibleTypes = 0;
  int fillColorType = 0;
  QVariant fillColor;
  int fillColorPossibleTypes = 0;
  double opacity = 1.0;
  bool opacityApplies = false;
  double strokeWidth = 1.0;
  bool strokeWidthApplies = false;
  double eraserWidth = 1.0;
  bool eraserWidthApplies = false;
  QVector<float> dashPattern;
  bool dashPatternApplies = false;
  int lineStartStyle = 0;
  bool lineStartApplies = false;
  int lineEndStyle = 0;
  bool lineEndApplies = false;
  int icon = 0;
  bool iconApplies = false;
};

// The setters of the comment tool formatting (tool formatting 0) that the comment formatting
// commands call. While the hand tool is active they change the selected comments and record
// the change; while another tool is active they keep the value for what that tool creates.
class ZuPDFCommentToolFormattingBase {
 public:
  virtual ~ZuPDFCommentToolFormattingBase();
  // Colour types: 1 none, 2 automatic (the tool's default colour when p_useToolDefault),
  // 4 the given colour; 0 changes nothing.
  virtual void setColor(int p_type, const QColor& p_color, bool p_useToolDefault) = 0;
  virtual void setFillColor(int p_type, const QColor& p_color, bool p_useDefault) = 0;
  virtual void setOpacity(double p_opacity) = 0;
  virtual void setFillOpacity(double p_opacity) = 0;
  virtual void setStrokeWidth(double p_width) = 0;
  // The ink rubber's width (tool 22).
  virtual void setRubberWidth(double p_width) = 0;
  virtual void setDashPattern(const QVector<float>& p_pattern) = 0;
  virtual void setLineStartStyle(int p_style) = 0;
  virtual void setLineEndStyle(int p_style) = 0;
  virtual void setIcon(int p_icon) = 0;
};

// The tab's tool manager. The base keeps only the active tool's id (tools 0 to 42 exist, the
// hand tool is 0) and emits the manager's signals, so that the tool commands and the view
// follow tool changes before the tools exist.
class ZuPDFToolManagerBase : public QObject {
  Q_OBJECT

 public:
  static constexpr int kToolCount = ZuPDFToolId::Count;
  explicit ZuPDFToolManagerBase(ZuPDFDocumentView* p_view);
  ~ZuPDFToolManagerBase() override;

  ZuPDFDocumentView* documentView() const { return m_view; }

  // Deactivates the old tool, activates the new one; emits sActiveToolChanged when the id
  // changed and sToolActivated always.
  virtual void setActiveTool(int p_toolId);
  // The active tool's id; -1 for none.
  virtual int activeToolId() const { return m_activeToolId; }
  // Whether a tool of this id exists.
  virtual bool hasTool(int p_toolId) const;
  // The object that owns the tool's keyboard-shortcut actions while it is not active; null
  // when there is no such tool.
  virtual QObject* toolObject(int p_toolId);
  virtual QList<QAction*> toolActions(int p_toolId) const;
  virtual bool isHandTool(int p_toolId) const {
    return p_toolId == ZuPDFToolId::Hand || p_toolId == ZuPDFToolId::HandEditor;
  }
  // The active tool's input stage; null without tools.
  virtual ZuPDFViewInputHandler* activeToolHandler() const;
  virtual void setSingleView(ZuPDFDocumentSingleView* p_view);
  virtual void releaseSingleView(ZuPDFDocumentSingleView* p_view);
  // The comment formatting (formatting 0); false when there is none.
  virtual bool commentFormatting(ZuPDFCommentFormattingState* p_state) const;
  // The comment formatting's setters; null when there is none (the base has none).
  virtual ZuPDFCommentToolFormattingBase* commentFormattingSetters() const { return nullptr; }
  // The table-of-contents headline formatting's tag (formatting 1); false when there is none.
  virtual bool headlineTag(int* p_tag) const;
  // Hands dropped or pasted data to the active tool at a position of the single view; false
  // when the tool takes none.
  virtual bool pasteMimeData(const QMimeData* p_data,
                             ZuPDFDocumentSingleView* p_view,
                             const QPoint& p_position);
  // Runs a text-select toolbar type (the markups, the link, blackening, reconstruction) on the
  // selection of the text selection tool; false when that tool is not active (the base has
  // none).
  virtual bool applyTextSelectionMarkup(ZuTextSelectType p_type);
  // The text selection tool is active: it selects or clears the whole document; false when
  // it is not (the base has none).
  virtual bool selectAllWithTextTool(bool p_select);

 signals:
  void sActiveToolChanged(int p_oldToolId, int p_newToolId);
  void sToolActivated(int p_toolId);

 private:
  ZuPDFDocumentView* m_view;
  int m_activeToolId = -1;
};

// The tab's interaction manager (the on-page objects). The base has no objects.
class ZuPDFInteractionManagerBase : public QObject {
  Q_OBJECT

 public:
  explicit ZuPDFInteractionManagerBase(ZuPDFDocumentView* p_view);
  ~ZuPDFInteractionManagerBase() override;

  virtual void setSingleView(ZuPDFDocumentSingleView* p_view);
  virtual void releaseSingleView(ZuPDFDocumentSingleView* p_view);
  virtual void processChangeReport(const ZuChangeReport* p_report);
  virtual void clearSelection();
  // Forgets the object under the mouse (before pages change under it); the base has none.
  virtual void clearHovered();
  // The selected annotations as (page index, annotation), the current one first; the base
  // has none.
  virtual QList<QPair<int, FPDF_ZU_ANNOTATION>> selectedAnnotations() const { return {}; }
  // An undo step changed the annotation: the selected object showing it rebuilds itself from
  // it; the base has none.
  virtual void annotationChanged(int p_pageIndex, FPDF_ZU_ANNOTATION p_annotation) {
    (void)p_pageIndex;
    (void)p_annotation;
  }
  // The editor permissions of the current interactable when it is a text box (-1 for a text
  // box without editor); false when the current interactable is none.
  virtual bool currentTextEditPermissions(int* p_mask) const;
  // The text box being edited takes the key before the window's shortcuts; the base has none.
  virtual bool takesShortcutKey(QKeyEvent*) const { return false; }
  // Input-method text and questions for the text box being edited; the base has none.
  virtual bool inputMethodText(QWidget*, QInputMethodEvent*) { return false; }
  virtual QVariant inputMethodAnswer(Qt::InputMethodQuery) const { return QVariant(); }

 signals:
  void sSelectionChanged();
};

// The tab's comment pop-up manager. The base has no pop-ups.
class ZuPDFCommentPopupManagerBase {
 public:
  explicit ZuPDFCommentPopupManagerBase(ZuPDFDocumentView* p_view);
  virtual ~ZuPDFCommentPopupManagerBase();

  virtual void setSingleView(ZuPDFDocumentSingleView* p_view);
  virtual void releaseSingleView(ZuPDFDocumentSingleView* p_view);
  virtual void processChangeReport(const ZuChangeReport* p_report);
  // Detaches the shared editor from the pop-up being edited; the base has none.
  virtual void endPopupEditing();
  // Writes text typed into the edited pop-up and not yet written; the base has none.
  virtual void commitPendingText();
  // Enables the pop-up text commands only while a pop-up's text is edited: the base has none,
  // so it disables them.
  virtual void updatePopupTextCommands();
  virtual ZuPDFViewInputHandler* inputHandler() const;
  // Shows the pop-up of a comment that the search matched, open in the view whatever its /Open
  // says, with the characters |p_start| to |p_end| of its text selected; the document does not
  // change. The pop-up shown for the previous match closes again. The base has no pop-ups.
  virtual void showSearchMatch(ZuPDFDocumentSingleView* p_view,
                               FPDF_ZU_ANNOTATION p_popup,
                               int p_pageIndex,
                               int p_start,
                               int p_end);
  // Closes the pop-up shown for a search match, as it was before.
  virtual void clearSearchMatch();

 protected:
  ZuPDFDocumentView* m_view;
};

// What a side panel offers the view. A panel widget derives from it beside its widget class.
class ZuPDFSideMenuPanel {
 public:
  virtual ~ZuPDFSideMenuPanel();
  // The id the panel reports as origin (bookmarks 0, comments 2, links 3, pages 6, form
  // fields 8, form-field properties 9); -1 for a panel that reports nothing.
  virtual int sideMenuId() const;
  virtual QString title() const;
  virtual void processChangeReport(const ZuChangeReport* p_report);
  virtual void loadQuickPinFunctionsFromSettings();
  virtual void createBookmarkFromView();
  // The content of the pages was written anew without a change report naming them (a
  // header, footer or watermark applied or removed). Called with the engine lock held.
  virtual void pagesRedrawn(const QVector<int>& p_pages);
};

// A tool side menu: shows the settings of the tools in its set.
class ZuPDFToolSideMenuPanel : public virtual ZuPDFSideMenuPanel {
 public:
  virtual bool acceptsTool(int p_toolId) const = 0;
  virtual void onToolActivated(int p_toolId) = 0;
};

// What a properties editor may tell about an edit it applied; each kind's editor derives
// its own.
class ZuPDFPropertiesEditedInfos {
 public:
  virtual ~ZuPDFPropertiesEditedInfos();
};

// The holder of the object a properties side menu shows: a bookmark (kind 1), a link (2) or
// a form field (3). A list panel owns one of its kind, fills it on selection and asks the
// view to show it; the holder names objects by handle and owns nothing of the document.
class ZuPDFProperties : public QObject {
  Q_OBJECT

 public:
  explicit ZuPDFProperties(int p_kind);
  ~ZuPDFProperties() override;

  int kind() const { return m_kind; }

 signals:
  // An editor applied changes to the object the holder names.
  void sEdited(const ZuPDFPropertiesEditedInfos* p_infos = nullptr);

 private:
  int m_kind;
};

class ZuPDFPropertiesSideMenuPanel : public virtual ZuPDFSideMenuPanel {
 public:
  virtual bool acceptsKind(int p_kind) const = 0;
  // Detaches the current properties and attaches the new ones (null detaches only).
  virtual void setProperties(ZuPDFProperties* p_properties) = 0;
};

// The form environment bound to a document view. The document holds it as its form-fill
// environment; the view finds it there with a cast.
class ZuPDFViewFormEnvironment {
 public:
  virtual ~ZuPDFViewFormEnvironment();
  // Binds once; unless p_recreated it also runs the document's open action and document
  // JavaScript and shows the form hints.
  virtual void setView(ZuPDFDocumentView* p_view, bool p_recreated) = 0;
  // Drops the focus of any form field, clears the focus states and runs the document's
  // will-close action.
  virtual void finishEditing() = 0;
  virtual bool hasAcroForm() const = 0;
  virtual bool highlightFields() const = 0;
  virtual void setHighlightFields(bool p_on) = 0;
  virtual int focusedPage() const = 0;
  virtual void forceFocusedPage(int p_page) = 0;
  virtual QVariantHash focusStates() const = 0;
  virtual void restoreFocusStates(const QVariantHash& p_states) = 0;
  // Resets the fields a reset-form action names (the permission was asked before); false
  // when nothing was reset.
  virtual bool doResetFormAction(FPDF_ACTION p_action);
  // The input stage of the hand tool while it fills in forms; null when fields take no input.
  virtual ZuPDFViewInputHandler* inputHandler();
  // The focused field takes the key before the window's shortcuts (a text field its editing
  // keys); the base has no fields.
  virtual bool takesShortcutKey(QKeyEvent*) { return false; }
};

struct ZuUndoRedoGlobalLimiter;

struct ZuPDFDocumentViewParts {
  std::function<ZuPDFToolManagerBase*(ZuPDFDocumentView*)> createToolManager;
  std::function<ZuPDFInteractionManagerBase*(ZuPDFDocumentView*)> createInteractionManager;
  std::function<ZuPDFCommentPopupManagerBase*(ZuPDFDocumentView*)> createCommentPopupManager;
  // The panel of a side-menu page: "pages", "bookmarks", "comments", "links", "acroform",
  // "dsignatures", "quick", "measure", "bookmark_props", "link_props", "acroform_props".
  // Null leaves that page empty.
  // The panel is made inside p_parent (its side-menu page), where it stays: made elsewhere and
  // moved in, its widgets would take their style sheets twice.
  std::function<QWidget*(const QString& p_panelName, ZuPDFDocumentView* p_view, QWidget* p_parent)>
      createSidePanel;
  // Makes a new form environment for the document and installs it there (the document drops
  // the old one); returns it, or null.
  std::function<ZuPDFViewFormEnvironment*(ZuPDFDocument* p_document)> recreateFormEnvironment;
  // The document commands of the later folders, with the view as context.
  std::function<QList<ZuCommand*>(ZuPDFDocumentView* p_view)> createDocumentCommands;
  // Resets the document's annotation text search (after an annotation was removed).
  std::function<void(ZuPDFDocument* p_document)> resetAnnotationSearch;
  // Loads every page of the document with progress over p_parent.
  std::function<void(ZuPDFDocument* p_document, QWidget* p_parent)> loadAllPages;
  // The permission prompts: an action of kind 1 go to, 2 remote go to, 3 URI, 4 launch,
  // 5 named, 6 reset form with its detail text; the document's scripts. Unset, the view
  // allows only moves inside the document and no script.
  std::function<
      bool(QWidget* p_parent, int p_kind, const QString& p_detail, ZuPDFDocumentView* p_view)>
      askActionPermission;
  std::function<bool(QWidget* p_parent, ZuPDFDocumentView* p_view)> askJavaScriptPermission;
  // The application's global undo budget; null: a budget of the default size serves.
  ZuUndoRedoGlobalLimiter* undoRedoGlobalLimiter = nullptr;

  ZuUndoRedoGlobalLimiter* globalLimiter() const;

  static ZuPDFDocumentViewParts& instance();
};
