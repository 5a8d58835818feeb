#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <set>

#include "forms/zupdfdocumentformfield.h"
#include "print/zupdfprintsettings.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfviewinputhandler.h"
#include "view/zupdfviewtypes.h"

class QInputEvent;
class QKeyEvent;
class QTemporaryDir;
class QTimer;
class QMouseEvent;
class QWheelEvent;
class QWidget;
class ZuPDFDocumentSingleView;
class ZuPDFDocumentView;

// The form-fill environment of a document shown in a tab: the engine's callbacks answered
// with the tab's user interface, and the user's input on the active single view carried to
// the engine. While the hand editor tool is active fields are edited as objects: then no input,
// action, timer or form operation reaches the engine.
class ZuPDFDocumentViewFormField : public ZuPDFDocumentFormField,
                                   public ZuPDFViewFormEnvironment,
                                   public ZuPDFViewInputHandler {
  Q_OBJECT

 public:
  ZuPDFDocumentViewFormField();
  ~ZuPDFDocumentViewFormField() override;

  ZuPDFDocumentView* view() const { return m_view; }

  // ZuPDFViewFormEnvironment
  void setView(ZuPDFDocumentView* p_view, bool p_keepState) override;
  void finishEditing() override { prepareClose(false); }
  bool hasAcroForm() const override { return ZuPDFDocumentFormField::hasAcroForm(); }
  bool highlightFields() const override { return m_highlightFields; }
  void setHighlightFields(bool p_on) override;
  int focusedPage() const override { return m_currentFormPage; }
  void forceFocusedPage(int p_page) override { setCurrentFormPage(p_page, true, false); }
  QVariantHash focusStates() const override;
  void restoreFocusStates(const QVariantHash& p_states) override;
  bool doResetFormAction(FPDF_ACTION p_action) override;
  ZuPDFViewInputHandler* inputHandler() override { return this; }
  bool takesShortcutKey(QKeyEvent* p_event) override;

  void prepareClose(bool p_keepState);
  void killFocus(bool p_force);
  int currentFormPage() const { return m_currentFormPage; }
  const std::set<int>& visiblePages() const { return m_visiblePages; }
  void setCurrentFormPage(int p_page, bool p_quiet, bool p_load);
  void updateVisiblePages(const std::set<int>& p_pages, bool p_quiet);
  // How long the active single view stays on a page before the form page follows it.
  static constexpr int kPageSettleMs = 150;

  // Input from the active single view (other widgets are ignored).
  void keyPress(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) override;
  void keyRelease(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) override;
  void tabKeyPress(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) override;
  void mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseDoubleClick(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void wheel(ZuPDFDocumentSingleView* p_view, QWheelEvent* p_event) override;

  // The engine's virtual-key code of a Qt key (0 for keys it has none for).
  static int virtualKeyCode(int p_qtKey);
  // The engine's event flags of a key, mouse or wheel event.
  static int eventFlags(const QInputEvent* p_event);
  // A wheel step: sign(delta) * max(|delta| / 120, 1), 0 for no delta.
  static int wheelStep(int p_delta);

  // Outside programs and the network, replaceable by tests: the mail program's runner gets
  // the program and its argument list and returns when it ended.
  using MailRunner = std::function<bool(const QString& p_program, const QStringList& p_arguments)>;
  static void setMailRunner(MailRunner p_runner);

  // Recipients of an address list: "Name <address>" or a bare address per ";"-separated part.
  struct Recipient {
    QString name;
    QString address;
  };
  static QList<Recipient> parseRecipients(const QString& p_list);
  // The xdg-email argument list for a message.
  static QStringList mailArguments(const QList<Recipient>& p_to,
                                   const QList<Recipient>& p_cc,
                                   const QList<Recipient>& p_bcc,
                                   const QString& p_subject,
                                   const QString& p_body,
                                   const QString& p_attachmentPath);

 public slots:
  void onBeforeSave() override;
  void onAfterSave() override;
  void onBeforePrint() override;
  void onAfterPrint() override;
  void onSingleView_ViewChanged(ZuPDFDocumentSingleView* p_singleView,
                                bool p_isActiveSingleView,
                                ZuPDFViewChangeCauses p_causes);
  void onSingleViewActualPageNrChanged(ZuPDFDocumentSingleView* p_singleView,
                                       bool p_isActiveSingleView,
                                       int p_previousPageNr,
                                       int p_currentPageNr);

 public:
  void runDocumentAction(int p_type) override;
  bool resetForm() override;
  bool resetFields(const ZuPDFAcroFormFieldSelection& p_selection) override;
  bool checkRequiredFields() override;
  bool checkRequiredFieldsOf(const ZuPDFAcroFormFieldSelection& p_selection) override;
  QString exportFormToFDF() override;
  QString exportFieldsToFDF(const ZuPDFAcroFormFieldSelection& p_selection) override;

  // The print dialog for a script's print request: the view, the settings the request asks
  // for, and whether the dialog starts printing once shown. program/ registers the print
  // command here; without a runner the plain print command runs.
  using ScriptPrintRunner = std::function<
      void(ZuPDFDocumentView* p_view, const ZuPDFPrintSettings& p_settings, bool p_printAtOnce)>;
  static void setScriptPrintRunner(ScriptPrintRunner p_runner);
  // Lets every document view rebuild its document's form environment as one of these (after
  // fields were made, moved or removed). Called once at start-up.
  static void installRecreation();
  // The print settings of a script's request: the stored settings with the page range
  // {p_start, p_end}, every page, the order reversed or not, annotations or not, shrunk to
  // the print area or not.
  static ZuPDFPrintSettings scriptPrintSettings(const ZuPDFPrintSettings& p_stored,
                                                int p_start,
                                                int p_end,
                                                bool p_shrinkToFit,
                                                bool p_reverse,
                                                bool p_annotations);

 protected:
  bool timersPaused() const override;
  bool decidesXfaScripts() const override { return true; }

  int appAlert(FPDF_WIDESTRING p_message, FPDF_WIDESTRING p_title, int p_type, int p_icon) override;
  void appBeep(int p_type) override;
  int appResponse(FPDF_WIDESTRING p_question,
                  FPDF_WIDESTRING p_title,
                  FPDF_WIDESTRING p_default,
                  FPDF_WIDESTRING p_label,
                  FPDF_BOOL p_password,
                  void* p_buffer,
                  int p_length) override;
  void mailForm(void* p_data,
                int p_length,
                FPDF_BOOL p_ui,
                FPDF_WIDESTRING p_to,
                FPDF_WIDESTRING p_subject,
                FPDF_WIDESTRING p_cc,
                FPDF_WIDESTRING p_bcc,
                FPDF_WIDESTRING p_message) override;
  void printDocument(FPDF_BOOL p_ui,
                     int p_start,
                     int p_end,
                     FPDF_BOOL p_silent,
                     FPDF_BOOL p_shrinkToFit,
                     FPDF_BOOL p_printAsImage,
                     FPDF_BOOL p_reverse,
                     FPDF_BOOL p_annotations) override;
  void submitForm(void* p_data, int p_length, FPDF_WIDESTRING p_url) override;
  void submitFormatRefused(FPDF_WIDESTRING p_format) override;
  void gotoPage(int p_pageIndex) override;
  int browseFile(void* p_buffer, int p_length) override;

  void invalidate(FPDF_PAGE p_page,
                  double p_left,
                  double p_top,
                  double p_right,
                  double p_bottom) override;
  void setCursor(int p_type) override;
  void formChanged() override;
  FPDF_PAGE currentPage(FPDF_DOCUMENT p_document) override;
  int currentPageIndex(FPDF_DOCUMENT p_document) override;
  int rotation(FPDF_PAGE p_page) override;
  void setCurrentPage(FPDF_DOCUMENT p_document, int p_page) override;
  void executeNamedAction(FPDF_BYTESTRING p_name) override;
  void doURIAction(FPDF_BYTESTRING p_uri) override;
  void doURIActionWithKeyboardModifier(FPDF_BYTESTRING p_uri, int p_modifiers) override;
  void gotoURL(FPDF_DOCUMENT p_document, FPDF_WIDESTRING p_url) override;
  void doGoToAction(int p_page, int p_zoomMode, float* p_params, int p_count) override;
  void doGoToActionDict(FPDF_ACTION p_action) override;
  void doRemoteGoToActionDict(FPDF_ACTION p_action) override;
  void doLaunchActionDict(FPDF_ACTION p_action) override;
  void doResetFormActionDict(FPDF_ACTION p_action) override;
  bool mayRunJavaScript() override;
  void focusChanged(FPDF_ANNOTATION p_annot, int p_pageIndex) override;

 private:
  bool editorActive() const;
  ZuPDFDocumentSingleView* singleView() const;
  // The checks every input entry point makes; the page-space point and loaded page of a
  // mouse position are found by mousePage().
  bool accepts(ZuPDFDocumentSingleView* p_view, QEvent* p_event) const;
  QSharedPointer<ZuPDFPage> mousePage(const QPointF& p_widgetPoint,
                                      QPointF* p_pagePoint,
                                      bool p_load = true) const;
  // A mouse move to the engine; without p_load only on a page that is loaded.
  void moveMouse(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event, bool p_load);
  // The page a key goes to: the focused field's page while it is in sight, else the page
  // nearest to the pointer; null unless that page is loaded.
  QSharedPointer<ZuPDFPage> keyTargetPage(int p_focusedPage) const;
  QSharedPointer<ZuPDFPage> loadedPage(int p_pageNr) const;
  // Tab without Ctrl or Alt: the one key the engine takes while no field has the focus.
  static bool entersForm(const QKeyEvent* p_event);
  // The focused field's page, asked of the engine only when a field was focused since the
  // last time none was; -1 for none. Under the engine lock.
  int reportedFocusPage();
  // A left or right button press or release to the engine; true when a widget took it.
  bool forwardButton(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event, bool p_press);
  int focusedPageIndex() const;
  // The focused widget's dictionary; null for none. Under the engine lock.
  FPDF_ZU_ANNOTATION focusedWidget() const;
  // Marks the document once the focused text or combo box shows a text other than its
  // field's value: typing is a change from its first key, before it is committed.
  void markTypedText();
  void synthesizeMouseMove();
  // The form page follows the view's page once no other page came for kPageSettleMs.
  void followPageWhenSettled(int p_page);
  // The widget of a field under a point of the single view, with its page; null for none.
  FPDF_ZU_ANNOTATION widgetAt(const QPointF& p_widgetPoint, int* p_pageIndex) const;
  // The field's context menu: "Properties" reports the widget selected to the view.
  void showFieldMenu(ZuPDFDocumentSingleView* p_view, const QPointF& p_point);
  void showWarning(const QString& p_text);
  void applyHighlight();

  QPointer<ZuPDFDocumentView> m_view;
  ZuPDFDocumentView* m_boundView = nullptr;
  bool m_highlightFields = true;
  int m_currentFormPage = -1;
  std::set<int> m_visiblePages;
  // The engine reported a field focused (it reports every focus it gives, none it takes away).
  bool m_focusReported = false;
  // The page of the last press a field took: held while a field may have the focus there, as
  // a page that closes takes its field's focus with it (a page loaded for the press alone,
  // not drawn yet, would close as soon as the press was handed on).
  QSharedPointer<ZuPDFPage> m_pressedPage;
  int m_settlingPage = -1;
  QTimer* m_settleTimer = nullptr;
  // Attachment folders of sent mails; removed with the environment.
  QList<std::shared_ptr<QTemporaryDir>> m_mailFolders;
};
