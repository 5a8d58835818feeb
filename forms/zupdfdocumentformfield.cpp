/*
 * Connects the PDF engine's form filling to one document. init() fills two callback blocks, hands
 * them to the engine and receives the form handle that the actions, exports and page hooks then
 * use. Engine calls come in through static functions that find the owning object and forward to
 * its methods, a good part of which do nothing here. Pages are reported to the engine when they
 * load and before they close, on the object's own thread. The engine lock is taken again in nested
 * calls, so it has to be re-entrant.
 */
#include "forms/zupdfdocumentformfield.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <QThread>
#include <QTimerEvent>

#include <cstring>
#include <functional>

#include "fpdf_annot.h"
#include "fpdf_doc.h"
#include "fpdf_formfill.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/annot/fpdf_zu_field.h"
#include "pdf/annot/fpdf_zu_formfill.h"

namespace {

// The program is being ended from outside: no document script or action runs any more.
bool scriptsStopped() {
  // Read from the one library object, so the answer holds for every open document at once. It is
  // asked afresh at each action, timer tick and script question, so a stop takes effect at the
  // next of these.
  return ZuPDFLibrary::instance()->areDocumentScriptsStopped();
}

}  // namespace

// The static callbacks: each finds the object behind its block and forwards. Those that may ask
// the user something are marked as calls from the engine, which holds its lock meanwhile.
struct ZuPDFDocumentFormFieldCallbacks {
  using F = ZuPDFDocumentFormField;

  // The engine hands back the pointer it was given, which is the first member of a larger block
  // with the owner beside it. The cast holds only while the engine's struct stays first in that
  // block. A null block or owner makes the callback do nothing or return its empty value.
  static F* of(IPDF_JSPLATFORM* p_block) {
    return p_block ? reinterpret_cast<F::JsPlatformBlock*>(p_block)->owner : nullptr;
  }
  static F* of(FPDF_FORMFILLINFO* p_block) {
    return p_block ? reinterpret_cast<F::FormFillInfoBlock*>(p_block)->owner : nullptr;
  }

  // JavaScript platform.
  static int appAlert(IPDF_JSPLATFORM* b,
                      FPDF_WIDESTRING m,
                      FPDF_WIDESTRING t,
                      int type,
                      int icon) {
    // The mark lives as long as this local object, that is until the forwarded call has returned.
    // It therefore has to be declared before the call, here and in the other callbacks that use
    // it.
    const ZuEngineCallback callback;
    F* f = of(b);
    return f ? f->appAlert(m, t, type, icon) : 0;
  }
  static void appBeep(IPDF_JSPLATFORM* b, int type) {
    if (F* f = of(b))
      f->appBeep(type);
  }
  static int appResponse(IPDF_JSPLATFORM* b,
                         FPDF_WIDESTRING q,
                         FPDF_WIDESTRING t,
                         FPDF_WIDESTRING d,
                         FPDF_WIDESTRING l,
                         FPDF_BOOL pw,
                         void* buf,
                         int len) {
    const ZuEngineCallback callback;
    F* f = of(b);
    return f ? f->appResponse(q, t, d, l, pw, buf, len) : 0;
  }
  static int docGetFilePath(IPDF_JSPLATFORM* b, void* buf, int len) {
    F* f = of(b);
    return f ? f->docFilePath(buf, len) : 0;
  }
  static void docMail(IPDF_JSPLATFORM* b,
                      void* data,
                      int len,
                      FPDF_BOOL ui,
                      FPDF_WIDESTRING to,
                      FPDF_WIDESTRING subject,
                      FPDF_WIDESTRING cc,
                      FPDF_WIDESTRING bcc,
                      FPDF_WIDESTRING msg) {
    const ZuEngineCallback callback;
    if (F* f = of(b))
      f->mailForm(data, len, ui, to, subject, cc, bcc, msg);
  }
  static void docPrint(IPDF_JSPLATFORM* b,
                       FPDF_BOOL ui,
                       int start,
                       int end,
                       FPDF_BOOL silent,
                       FPDF_BOOL shrink,
                       FPDF_BOOL image,
                       FPDF_BOOL reverse,
                       FPDF_BOOL annots) {
    const ZuEngineCallback callback;
    if (F* f = of(b))
      f->printDocument(ui, start, end, silent, shrink, image, reverse, annots);
  }
  static void docSubmitForm(IPDF_JSPLATFORM* b, void* data, int len, FPDF_WIDESTRING url) {
    const ZuEngineCallback callback;
    if (F* f = of(b))
      f->submitForm(data, len, url);
  }
  static void docGotoPage(IPDF_JSPLATFORM* b, int page) {
    if (F* f = of(b))
      f->gotoPage(page);
  }
  static int fieldBrowse(IPDF_JSPLATFORM* b, void* buf, int len) {
    const ZuEngineCallback callback;
    F* f = of(b);
    return f ? f->browseFile(buf, len) : 0;
  }

  // Form-fill info.
  static void release(FPDF_FORMFILLINFO* b) {
    if (F* f = of(b))
      f->release();
  }
  static void invalidate(FPDF_FORMFILLINFO* b,
                         FPDF_PAGE p,
                         double l,
                         double t,
                         double r,
                         double bo) {
    if (F* f = of(b))
      f->invalidate(p, l, t, r, bo);
  }
  static void setCursor(FPDF_FORMFILLINFO* b, int type) {
    if (F* f = of(b))
      f->setCursor(type);
  }
  static int setTimer(FPDF_FORMFILLINFO* b, int elapse, TimerCallback cb) {
    F* f = of(b);
    return f ? f->setTimer(elapse, cb) : 0;
  }
  static void killTimer(FPDF_FORMFILLINFO* b, int id) {
    if (F* f = of(b))
      f->killTimer(id);
  }
  static FPDF_SYSTEMTIME localTime(FPDF_FORMFILLINFO* b) {
    F* f = of(b);
    return f ? f->localTime() : FPDF_SYSTEMTIME{};
  }
  static void onChange(FPDF_FORMFILLINFO* b) {
    if (F* f = of(b))
      f->formChanged();
  }
  static FPDF_PAGE getPage(FPDF_FORMFILLINFO* b, FPDF_DOCUMENT d, int i) {
    F* f = of(b);
    return f ? f->page(d, i) : nullptr;
  }
  static FPDF_PAGE getCurrentPage(FPDF_FORMFILLINFO* b, FPDF_DOCUMENT d) {
    F* f = of(b);
    return f ? f->currentPage(d) : nullptr;
  }
  static int getRotation(FPDF_FORMFILLINFO* b, FPDF_PAGE p) {
    F* f = of(b);
    return f ? f->rotation(p) : 0;
  }
  static void executeNamedAction(FPDF_FORMFILLINFO* b, FPDF_BYTESTRING name) {
    const ZuEngineCallback callback;
    if (F* f = of(b))
      f->executeNamedAction(name);
  }
  static void setTextFieldFocus(FPDF_FORMFILLINFO* b,
                                FPDF_WIDESTRING v,
                                FPDF_DWORD l,
                                FPDF_BOOL focus) {
    if (F* f = of(b))
      f->setTextFieldFocus(v, l, focus);
  }
  static void doURIAction(FPDF_FORMFILLINFO* b, FPDF_BYTESTRING uri) {
    const ZuEngineCallback callback;
    if (F* f = of(b))
      f->doURIAction(uri);
  }
  static void doGoToAction(FPDF_FORMFILLINFO* b, int page, int zoom, float* params, int n) {
    const ZuEngineCallback callback;
    if (F* f = of(b))
      f->doGoToAction(page, zoom, params, n);
  }
  static void doGoToActionDict(FPDF_FORMFILLINFO* b, FPDF_ACTION a) {
    const ZuEngineCallback callback;
    if (F* f = of(b))
      f->doGoToActionDict(a);
  }
  static void doRemoteGoToActionDict(FPDF_FORMFILLINFO* b, FPDF_ACTION a) {
    const ZuEngineCallback callback;
    if (F* f = of(b))
      f->doRemoteGoToActionDict(a);
  }
  static void doLaunchActionDict(FPDF_FORMFILLINFO* b, FPDF_ACTION a) {
    const ZuEngineCallback callback;
    if (F* f = of(b))
      f->doLaunchActionDict(a);
  }
  static void doResetFormActionDict(FPDF_FORMFILLINFO* b, FPDF_ACTION a) {
    const ZuEngineCallback callback;
    if (F* f = of(b))
      f->doResetFormActionDict(a);
  }
  static int allowJavaScript(FPDF_FORMFILLINFO* b) {
    const ZuEngineCallback callback;
    F* f = of(b);
    // The order matters: once scripts are stopped, mayRunJavaScript() is not called any more, so
    // no question can come up while the program is being ended. A block without an owner answers
    // no.
    return f && !scriptsStopped() && f->mayRunJavaScript() ? 1 : 0;
  }
  static void displayCaret(FPDF_FORMFILLINFO* b,
                           FPDF_PAGE p,
                           FPDF_BOOL v,
                           double l,
                           double t,
                           double r,
                           double bo) {
    if (F* f = of(b))
      f->displayCaret(p, v, l, t, r, bo);
  }
  static int getCurrentPageIndex(FPDF_FORMFILLINFO* b, FPDF_DOCUMENT d) {
    F* f = of(b);
    return f ? f->currentPageIndex(d) : 0;
  }
  static void setCurrentPage(FPDF_FORMFILLINFO* b, FPDF_DOCUMENT d, int page) {
    if (F* f = of(b))
      f->setCurrentPage(d, page);
  }
  static void gotoURL(FPDF_FORMFILLINFO* b, FPDF_DOCUMENT d, FPDF_WIDESTRING url) {
    const ZuEngineCallback callback;
    if (F* f = of(b))
      f->gotoURL(d, url);
  }
  static void getPageViewRect(FPDF_FORMFILLINFO* b,
                              FPDF_PAGE p,
                              double* l,
                              double* t,
                              double* r,
                              double* bo) {
    if (F* f = of(b))
      f->pageViewRect(p, l, t, r, bo);
  }
  static void pageEvent(FPDF_FORMFILLINFO* b, int count, FPDF_DWORD type) {
    if (F* f = of(b))
      f->pageEvent(count, type);
  }
  static FPDF_BOOL popupMenu(FPDF_FORMFILLINFO* b,
                             FPDF_PAGE p,
                             FPDF_WIDGET w,
                             int flag,
                             float x,
                             float y) {
    const ZuEngineCallback callback;
    F* f = of(b);
    return f ? f->popupMenu(p, w, flag, x, y) : false;
  }
  static FPDF_FILEHANDLER* openFile(FPDF_FORMFILLINFO* b,
                                    int flag,
                                    FPDF_WIDESTRING url,
                                    const char* mode) {
    const ZuEngineCallback callback;
    F* f = of(b);
    return f ? f->openFile(flag, url, mode) : nullptr;
  }
  static void emailTo(FPDF_FORMFILLINFO* b,
                      FPDF_FILEHANDLER* h,
                      FPDF_WIDESTRING to,
                      FPDF_WIDESTRING s,
                      FPDF_WIDESTRING cc,
                      FPDF_WIDESTRING bcc,
                      FPDF_WIDESTRING m) {
    const ZuEngineCallback callback;
    if (F* f = of(b))
      f->emailTo(h, to, s, cc, bcc, m);
  }
  static void uploadTo(FPDF_FORMFILLINFO* b, FPDF_FILEHANDLER* h, int flag, FPDF_WIDESTRING t) {
    const ZuEngineCallback callback;
    if (F* f = of(b))
      f->uploadTo(h, flag, t);
  }
  static int getPlatform(FPDF_FORMFILLINFO* b, void* buf, int len) {
    F* f = of(b);
    return f ? f->platform(buf, len) : 0;
  }
  static int getLanguage(FPDF_FORMFILLINFO* b, void* buf, int len) {
    F* f = of(b);
    return f ? f->language(buf, len) : 0;
  }
  static FPDF_FILEHANDLER* downloadFromURL(FPDF_FORMFILLINFO* b, FPDF_WIDESTRING url) {
    F* f = of(b);
    return f ? f->downloadFromURL(url) : nullptr;
  }
  static FPDF_BOOL postRequestURL(FPDF_FORMFILLINFO* b,
                                  FPDF_WIDESTRING url,
                                  FPDF_WIDESTRING data,
                                  FPDF_WIDESTRING type,
                                  FPDF_WIDESTRING enc,
                                  FPDF_WIDESTRING header,
                                  FPDF_BSTR* response) {
    F* f = of(b);
    return f ? f->postRequestURL(url, data, type, enc, header, response) : false;
  }
  static FPDF_BOOL putRequestURL(FPDF_FORMFILLINFO* b,
                                 FPDF_WIDESTRING url,
                                 FPDF_WIDESTRING data,
                                 FPDF_WIDESTRING enc) {
    F* f = of(b);
    return f ? f->putRequestURL(url, data, enc) : false;
  }
  static void onFocusChange(FPDF_FORMFILLINFO* b, FPDF_ANNOTATION a, int page) {
    if (F* f = of(b))
      f->focusChanged(a, page);
  }
  static void submitFormatRefused(FPDF_FORMFILLINFO* b, FPDF_WIDESTRING format) {
    const ZuEngineCallback callback;
    if (F* f = of(b))
      f->submitFormatRefused(format);
  }
  static void doURIActionWithKeyboardModifier(FPDF_FORMFILLINFO* b,
                                              FPDF_BYTESTRING uri,
                                              int modifiers) {
    const ZuEngineCallback callback;
    if (F* f = of(b))
      f->doURIActionWithKeyboardModifier(uri, modifiers);
  }
};

// Zeroed blocks mean no owner and no callbacks until init() fills them.
ZuPDFDocumentFormField::ZuPDFDocumentFormField() {
  std::memset(&m_jsPlatform, 0, sizeof(m_jsPlatform));
  std::memset(&m_formFillInfo, 0, sizeof(m_formFillInfo));
}

ZuPDFDocumentFormField::~ZuPDFDocumentFormField() {
  // The environment ends first and the held pages go after it, because the engine may still refer
  // to their page handles while it shuts the form down. The lock covers both steps, so no render
  // thread can use the engine in between.
  const ZuEngineLock locker;
  if (m_formHandle)
    FPDFDOC_ExitFormFillEnvironment(m_formHandle);
  m_formHandle = nullptr;
  m_enginePages.clear();
}

// Asks the engine each time, while m_xfa keeps the answer found in init(). Without an open
// document the result is 0, which is FORMTYPE_NONE, so the four checks below are false as well.
int ZuPDFDocumentFormField::formType() const {
  if (!m_document || !m_document->handle())
    return 0;
  const ZuEngineLock locker;
  return FPDF_GetFormType(m_document->handle());
}

bool ZuPDFDocumentFormField::hasAcroForm() const {
  return formType() == FORMTYPE_ACRO_FORM;
}

bool ZuPDFDocumentFormField::hasXfaForm() const {
  const int type = formType();
  // The same two types set m_xfa in init(); a change to one of these tests has to be made in the
  // other too.
  return type == FORMTYPE_XFA_FULL || type == FORMTYPE_XFA_FOREGROUND;
}

bool ZuPDFDocumentFormField::isXfaFull() const {
  return formType() == FORMTYPE_XFA_FULL;
}

bool ZuPDFDocumentFormField::isXfaForeground() const {
  return formType() == FORMTYPE_XFA_FOREGROUND;
}

// thread() is the thread this QObject lives in. Timers and the engine's page hooks are bound to
// it, and other threads have to queue their work to it.
bool ZuPDFDocumentFormField::isFormThread() const {
  return QThread::currentThread() == thread();
}

unsigned char ZuPDFDocumentFormField::formFieldHighlightAlpha() const {
  // Starts at 0 so that a call that fills in nothing gives a defined result.
  unsigned char alpha = 0;
  const ZuEngineLock locker;
  FPDF_GetFormFieldHighlightAlpha(m_formHandle, &alpha);
  return alpha;
}

// Works once per object: a second call returns at once because m_document is set, and so does a
// document that is missing, has a status other than 0 or has no handle. In these cases no
// environment is made, and the methods that test m_formHandle do nothing.
void ZuPDFDocumentFormField::init(ZuPDFDocument* p_document) {
  if (m_document || !p_document || p_document->status() != 0 || !p_document->handle())
    return;
  const ZuEngineLock locker;
  m_document = p_document;
  // Pages also load on the render threads (the view's pictures, the thumbnails), but the
  // engine's form and its script engine may only be used on the thread that made them: the
  // hooks hear of a page at once and hand it to this thread (see onAfterPageLoaded).
  connect(p_document, &ZuPDFDocument::sAfterPageLoaded, this,
          &ZuPDFDocumentFormField::onAfterPageLoaded, Qt::DirectConnection);
  connect(p_document, &ZuPDFDocument::sBeforePageClose, this,
          &ZuPDFDocumentFormField::onBeforePageClose, Qt::DirectConnection);
  // These four use Qt's default connection: the slot runs at once when the signal comes from this
  // object's thread and is queued when it comes from another. The two page hooks above are direct,
  // so they run on whichever thread loads or closes the page.
  connect(p_document, &ZuPDFDocument::sBeforeSave, this, &ZuPDFDocumentFormField::onBeforeSave);
  connect(p_document, &ZuPDFDocument::sAfterSave, this, &ZuPDFDocumentFormField::onAfterSave);
  connect(p_document, &ZuPDFDocument::sBeforePrint, this, &ZuPDFDocumentFormField::onBeforePrint);
  connect(p_document, &ZuPDFDocument::sAfterPrint, this, &ZuPDFDocumentFormField::onAfterPrint);
  const int type = FPDF_GetFormType(p_document->handle());
  // Has to be known before the callbacks are filled in, since an XFA form gets a different set.
  // From here on it also turns off the actions, resets, checks and exports below, which are for
  // AcroForms.
  m_xfa = type == FORMTYPE_XFA_FULL || type == FORMTYPE_XFA_FOREGROUND;
  // Check boxes and radio buttons that are fields of their own become groups.
  if (type == FORMTYPE_ACRO_FORM)
    FPDFForm_ConvertButtonsToGroups(p_document->handle());
  // The engine keeps the address of m_formFillInfo.info, not a copy, so the block must be complete
  // before the next call and stay in place until the destructor has ended the environment.
  fillCallbacks(m_xfa);
  m_formHandle = FPDFDOC_InitFormFillEnvironment(p_document->handle(), &m_formFillInfo.info);
  // Needs the environment made just above. A failure is only logged: the form handle stays, and
  // m_xfa stays true.
  if (m_xfa && !FPDF_LoadXFA(p_document->handle()))
    qDebug() << "Failed to load XFA form field document.";
  // An environment that replaces another one (form design rebuilds it) meets pages that are
  // loaded already: it takes them as if they had just loaded.
  for (int index : p_document->loadedPageIndexes())
    onAfterPageLoaded(index);
  // Comes last, so that a derived class finds the form handle set and the loaded pages already
  // handed over.
  afterInit();
}

// Clears and refills both blocks, so that a callback not assigned here stays null and the engine
// sees it as not provided. The owners are set after the clearing, which would wipe them otherwise.
void ZuPDFDocumentFormField::fillCallbacks(bool p_xfa) {
  using C = ZuPDFDocumentFormFieldCallbacks;
  std::memset(&m_jsPlatform, 0, sizeof(m_jsPlatform));
  IPDF_JSPLATFORM& js = m_jsPlatform.platform;
  // From version 3 on the engine takes the script isolate and its embedder slot from the library's
  // configuration, which is why both are left empty below.
  js.version = 3;
  if (!p_xfa) {
    js.app_alert = &C::appAlert;
    js.app_beep = &C::appBeep;
    js.app_response = &C::appResponse;
    js.Doc_getFilePath = &C::docGetFilePath;
    js.Doc_mail = &C::docMail;
    js.Doc_print = &C::docPrint;
    js.Doc_submitForm = &C::docSubmitForm;
    js.Doc_gotoPage = &C::docGotoPage;
    js.Field_browse = &C::fieldBrowse;
  }
  // The two blocks point at each other. Only the address is taken here, so it does no harm that
  // the form-fill block is cleared a few lines further down.
  js.m_pFormfillinfo = &m_formFillInfo.info;
  js.m_isolate = nullptr;
  js.m_v8EmbedderSlot = 0;
  m_jsPlatform.owner = this;

  std::memset(&m_formFillInfo, 0, sizeof(m_formFillInfo));
  FPDF_FORMFILLINFO& ffi = m_formFillInfo.info;
  ffi.version = 2;
  ffi.m_pJsPlatform = &js;
  ffi.xfa_disabled = 0;
  m_formFillInfo.owner = this;
  if (p_xfa) {
    // An XFA form gets no callback but, from a flavour that decides, the question before its
    // scripts; without it none of them runs.
    if (decidesXfaScripts())
      ffi.FFI_AllowJavaScript = &C::allowJavaScript;
    // Everything below is for AcroForms. For an XFA form the remaining callbacks stay null from
    // the clearing above.
    return;
  }
  ffi.Release = &C::release;
  ffi.FFI_Invalidate = &C::invalidate;
  ffi.FFI_OutputSelectedRect = nullptr;
  ffi.FFI_SetCursor = &C::setCursor;
  ffi.FFI_SetTimer = &C::setTimer;
  ffi.FFI_KillTimer = &C::killTimer;
  ffi.FFI_GetLocalTime = &C::localTime;
  ffi.FFI_OnChange = &C::onChange;
  ffi.FFI_GetPage = &C::getPage;
  ffi.FFI_GetCurrentPage = &C::getCurrentPage;
  ffi.FFI_GetRotation = &C::getRotation;
  ffi.FFI_ExecuteNamedAction = &C::executeNamedAction;
  ffi.FFI_SetTextFieldFocus = &C::setTextFieldFocus;
  ffi.FFI_DoURIAction = &C::doURIAction;
  ffi.FFI_DoGoToAction = &C::doGoToAction;
  ffi.FFI_DoGoToActionDict = &C::doGoToActionDict;
  ffi.FFI_DoRemoteGoToActionDict = &C::doRemoteGoToActionDict;
  ffi.FFI_DoLaunchActionDict = &C::doLaunchActionDict;
  ffi.FFI_DoResetFormActionDict = &C::doResetFormActionDict;
  ffi.FFI_AllowJavaScript = &C::allowJavaScript;
  ffi.FFI_DisplayCaret = &C::displayCaret;
  ffi.FFI_GetCurrentPageIndex = &C::getCurrentPageIndex;
  ffi.FFI_SetCurrentPage = &C::setCurrentPage;
  ffi.FFI_GotoURL = &C::gotoURL;
  ffi.FFI_GetPageViewRect = &C::getPageViewRect;
  ffi.FFI_PageEvent = &C::pageEvent;
  ffi.FFI_PopupMenu = &C::popupMenu;
  ffi.FFI_OpenFile = &C::openFile;
  ffi.FFI_EmailTo = &C::emailTo;
  ffi.FFI_UploadTo = &C::uploadTo;
  ffi.FFI_GetPlatform = &C::getPlatform;
  ffi.FFI_GetLanguage = &C::getLanguage;
  ffi.FFI_DownloadFromURL = &C::downloadFromURL;
  ffi.FFI_PostRequestURL = &C::postRequestURL;
  ffi.FFI_PutRequestURL = &C::putRequestURL;
  ffi.FFI_OnFocusChange = &C::onFocusChange;
  ffi.FFI_DoURIActionWithKeyboardModifier = &C::doURIActionWithKeyboardModifier;
  ffi.FFI_SubmitFormatRefused = &C::submitFormatRefused;
}

// ---- Document, page and widget actions ----

void ZuPDFDocumentFormField::runDocumentAction(int p_type) {
  // Taken before the handle is tested and held while the action runs, so a script in it runs under
  // the engine lock. Callbacks that the script causes come in on this same thread.
  const ZuEngineLock locker;
  if (!m_formHandle || m_xfa || scriptsStopped())
    return;
  switch (p_type) {
    case 0:
      FORM_DoDocumentJSAction(m_formHandle);
      break;
    case 1:
      FORM_DoDocumentOpenAction(m_formHandle);
      break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
      // Types 2 to 6 follow the order of the engine's constants: before closing, before saving,
      // after saving, before printing, after printing. Type 4, for example, gives
      // FPDFDOC_AACTION_WC + 2, which is FPDFDOC_AACTION_DS, the action after saving. A new type
      // in between would shift the mapping.
      FORM_DoDocumentAAction(m_formHandle, FPDFDOC_AACTION_WC + (p_type - 2));
      break;
    default:
      break;
  }
}

// Accepts only the open and close actions; any other type, a null page or an XFA form is passed
// over without a word.
void ZuPDFDocumentFormField::runPageAction(int p_type, FPDF_PAGE p_page) {
  const ZuEngineLock locker;
  if (!m_formHandle || m_xfa || !p_page ||
      (p_type != FPDFPAGE_AACTION_OPEN && p_type != FPDFPAGE_AACTION_CLOSE) || scriptsStopped())
    return;
  FORM_DoPageAAction(p_page, m_formHandle, p_type);
}

void ZuPDFDocumentFormField::runWidgetPageActions(int p_type, int p_pageIndex) {
  const ZuEngineLock locker;
  if (!m_formHandle || m_xfa || !m_document || scriptsStopped())
    return;
  // Collected first: a script may change the page's annotation list.
  const int count = FPDFDoc_GetPageAnnotCount(m_document->handle(), p_pageIndex);
  QVector<FPDF_ZU_ANNOTATION> widgets;
  for (int i = 0; i < count; ++i) {
    FPDF_ZU_ANNOTATION annot = FPDFDoc_GetPageAnnot(m_document->handle(), p_pageIndex, i);
    // Only widgets, the visible parts of form fields, are kept; links, notes and other annotations
    // are not fields and must not reach the cast below.
    if (annot && FPDFAnnotDict_GetSubtype(annot) == FPDF_ANNOT_WIDGET)
      widgets.append(annot);
  }
  for (FPDF_ZU_ANNOTATION widget : widgets)
    FORM_DoWidgetPageAAction(m_formHandle, reinterpret_cast<FPDF_ZU_ACROFORM_FIELD>(widget),
                             p_type);
}

// Runs on the thread that loaded the page, because the connection is direct. On the form's own
// thread the engine hears of the page at once; on any other thread the page is marked as pending
// and handed over through the event loop.
void ZuPDFDocumentFormField::onAfterPageLoaded(int p_pageIdx) {
  const ZuEngineLock locker;
  if (p_pageIdx < 0 || !m_document || !m_formHandle)
    return;
  QSharedPointer<ZuPDFPage> page = m_document->page(p_pageIdx, false);
  if (!page || !page->isLoaded() || !page->handle())
    return;
  if (QThread::currentThread() == thread()) {
    // Clearing the mark also settles a hand-over still waiting in the queue: takeInPage() finds
    // the page no longer pending and returns, so the page is not reported twice.
    page->setFormPending(false);
    FORM_OnAfterLoadPage(page->handle(), m_formHandle);
    return;
  }
  // Loaded by another thread: this thread takes the page in once it gets to it (or asks the
  // document for the page first), and the loading thread goes on without waiting. Until then
  // the page draws without its fields (ZuPDFPage::renderInto). The page itself is handed
  // over, not its index: the index may name another page by then.
  page->setFormPending(true);
  // A weak reference, so that the waiting call does not keep the page alive. If the page is gone
  // by the time the call runs, nothing is left to do.
  QWeakPointer<ZuPDFPage> loaded = page;
  QMetaObject::invokeMethod(
      this,
      [this, loaded] {
        const ZuEngineLock queuedLocker;
        if (QSharedPointer<ZuPDFPage> held = loaded.toStrongRef())
          takeInPage(held.data());
      },
      Qt::QueuedConnection);
}

// Reports a page that another thread loaded, on this thread. It may be reached by the queued call
// or earlier when the page is asked for; whichever comes first clears the pending mark and the
// other returns at once.
void ZuPDFDocumentFormField::takeInPage(ZuPDFPage* p_page) {
  const ZuEngineLock locker;
  if (!p_page->isFormPending())
    return;
  p_page->setFormPending(false);
  // The state is tested again because time has passed since the page was loaded: it may have been
  // unloaded meanwhile. A page for which the form already has a view is not reported a second
  // time.
  if (!m_document || !m_formHandle || !p_page->isLoaded() || !p_page->handle() ||
      FORM_HasPageView(m_formHandle, p_page->handle()))
    return;
  FORM_OnAfterLoadPage(p_page->handle(), m_formHandle);
  // Only a page that was really drawn in the meantime needs new pictures; one that nobody has
  // drawn yet will get its fields with its first picture.
  if (!p_page->takeDrawnWithoutForm())
    return;
  // Its pictures so far lack the fields; asked for again once the current work is done.
  QPointer<ZuPDFPage> page = p_page;
  // Queued rather than called directly, so that the repaint starts after the caller has returned
  // and released the engine lock. The page is checked once more, since it can close before then.
  QMetaObject::invokeMethod(
      this,
      [this, page] {
        const ZuEngineLock queuedLocker;
        if (page && page->isLoaded() && page->handle())
          invalidate(page->handle(), 0, 0, 0, 0);
      },
      Qt::QueuedConnection);
}

// The counterpart of onAfterPageLoaded(), also run on the closing thread. The page must still be
// loaded here, as the engine needs its handle to let go of it.
void ZuPDFDocumentFormField::onBeforePageClose(int p_pageIdx) {
  const ZuEngineLock locker;
  if (p_pageIdx < 0 || !m_document || !m_formHandle)
    return;
  QSharedPointer<ZuPDFPage> page = m_document->page(p_pageIdx, false);
  if (!page || !page->isLoaded() || !page->handle())
    return;
  // The hold taken when the form asked for the page goes with the form's page: a deleted or
  // unloaded page would otherwise stay loaded, with its engine page, until the form ends. It
  // is let go on the next turn of the event loop, not inside the page's own close.
  QSharedPointer<ZuPDFPage> held;
  // Compared by page object and not by index alone: after pages are inserted or removed, the same
  // index may stand for another page, whose hold must stay.
  if (m_enginePages.value(p_pageIdx) == page)
    held = m_enginePages.take(p_pageIdx);
  if (held)
    QMetaObject::invokeMethod(
        this, [held]() mutable { held.reset(); }, Qt::QueuedConnection);
  if (QThread::currentThread() == thread()) {
    FORM_OnBeforeClosePage(page->handle(), m_formHandle);
    return;
  }
  // Closed from another thread: the page stays open until this thread has let the form go
  // of it.
  QMetaObject::invokeMethod(
      this,
      [this, page] {
        // The captured shared pointer keeps the page object alive up to this point. The handle is
        // tested again because the form environment may have ended while the call waited.
        const ZuEngineLock queuedLocker;
        if (m_formHandle && page->isLoaded() && page->handle())
          FORM_OnBeforeClosePage(page->handle(), m_formHandle);
      },
      Qt::QueuedConnection);
}

// ---- Form operations ----

namespace {

struct SelectionArgs {
  int selected = 0;
  int exclude = 0;
  const FPDF_ZU_ACROFORM_FIELD* widgets = nullptr;
  int count = 0;
};

// Turns a selection into the plain arguments of the engine calls. Without useSelection they are 0,
// 0, null and 0, and the exclude flag is ignored. With three widgets and exclude set they are 1,
// 1, the array and 3. An empty selection still gives 1 with a count of 0, which differs from no
// selection.
SelectionArgs argsOf(const ZuPDFAcroFormFieldSelection& p_selection) {
  SelectionArgs args;
  if (p_selection.useSelection) {
    args.selected = 1;
    args.exclude = p_selection.exclude ? 1 : 0;
    // Points into the selection's own array, with no copy made, so the selection must live,
    // unchanged, until the engine call has returned.
    args.widgets = p_selection.widgets.constData();
    args.count = p_selection.widgets.size();
  }
  return args;
}

// Second half of the usual two-step read: the caller has asked for the size, and the text is now
// fetched into a buffer of that size. Both steps must happen under one lock, or the form could
// change in between. A size of 0 gives a null string.
QString fdfText(unsigned long p_needed,
                const std::function<unsigned long(char*, unsigned long)>& p_get) {
  if (p_needed == 0)
    return QString();
  QByteArray bytes(static_cast<int>(p_needed), '\0');
  p_get(bytes.data(), p_needed);
  // Removes the closing zero that the size includes: for a size of 6 holding "%FDF-" and a zero,
  // five characters remain.
  while (bytes.endsWith('\0'))
    bytes.chop(1);
  // FDF is PDF syntax: its strings are PDFDocEncoding or UTF-16 bytes, not UTF-8. One
  // character per byte keeps every byte; toLatin1() gives them back.
  return QString::fromLatin1(bytes);
}

}  // namespace

bool ZuPDFDocumentFormField::resetForm() {
  const ZuEngineLock locker;
  // False when there is no form environment or the form is XFA, and otherwise the engine's own
  // answer; a caller can't tell these cases apart.
  return m_formHandle && !m_xfa && FORM_ResetForm(m_formHandle);
}

bool ZuPDFDocumentFormField::doResetFormAction(FPDF_ACTION p_action) {
  const ZuEngineLock locker;
  return m_formHandle && !m_xfa && FORM_DoResetFormAction(m_formHandle, p_action);
}

bool ZuPDFDocumentFormField::resetFields(const ZuPDFAcroFormFieldSelection& p_selection) {
  const ZuEngineLock locker;
  if (!m_formHandle || m_xfa)
    return false;
  const SelectionArgs a = argsOf(p_selection);
  return FORM_ResetFields(m_formHandle, a.selected, a.exclude, a.widgets, a.count);
}

bool ZuPDFDocumentFormField::checkRequiredFields() {
  const ZuEngineLock locker;
  // Here too, false may mean that there was no AcroForm environment to check, not only that the
  // engine's check gave false.
  return m_formHandle && !m_xfa && FORM_CheckRequiredFields(m_formHandle);
}

bool ZuPDFDocumentFormField::checkRequiredFieldsOf(const ZuPDFAcroFormFieldSelection& p_selection) {
  const ZuEngineLock locker;
  if (!m_formHandle || m_xfa)
    return false;
  const SelectionArgs a = argsOf(p_selection);
  return FORM_CheckRequiredFieldsOf(m_formHandle, a.selected, a.exclude, a.widgets, a.count);
}

QString ZuPDFDocumentFormField::exportFormToFDF() {
  const ZuEngineLock locker;
  if (!m_formHandle || m_xfa)
    return QString();
  return fdfText(FORM_ExportFormToFDF(m_formHandle, nullptr, 0), [this](char* b, unsigned long l) {
    return FORM_ExportFormToFDF(m_formHandle, b, l);
  });
}

QString ZuPDFDocumentFormField::exportFieldsToFDF(const ZuPDFAcroFormFieldSelection& p_selection) {
  const ZuEngineLock locker;
  if (!m_formHandle || m_xfa)
    return QString();
  const SelectionArgs a = argsOf(p_selection);
  // The same lambda asks for the size and fetches the text, so both calls surely use the same
  // selection. It captures by reference, which is fine because it is used only before this method
  // returns.
  auto get = [&](char* b, unsigned long l) {
    return FORM_ExportFieldsToFDF(m_formHandle, b, l, a.selected, a.exclude, a.widgets, a.count);
  };
  return fdfText(get(nullptr, 0), get);
}

// ---- Harmless defaults ----

int ZuPDFDocumentFormField::appAlert(FPDF_WIDESTRING, FPDF_WIDESTRING, int, int) {
  return 0;
}
void ZuPDFDocumentFormField::appBeep(int) {}
int ZuPDFDocumentFormField::appResponse(FPDF_WIDESTRING,
                                        FPDF_WIDESTRING,
                                        FPDF_WIDESTRING,
                                        FPDF_WIDESTRING,
                                        FPDF_BOOL,
                                        void*,
                                        int) {
  return 0;
}
int ZuPDFDocumentFormField::docFilePath(void* p_buffer, int p_length) {
  if (!m_document)
    return 0;
  // The path goes out as UTF-8. The result is the full size with the closing zero, whatever the
  // buffer holds, so a call with no buffer serves to ask for the size.
  return copyOutWithZero(m_document->filePath().toUtf8(), p_buffer, p_length);
}
void ZuPDFDocumentFormField::mailForm(void*,
                                      int,
                                      FPDF_BOOL,
                                      FPDF_WIDESTRING,
                                      FPDF_WIDESTRING,
                                      FPDF_WIDESTRING,
                                      FPDF_WIDESTRING,
                                      FPDF_WIDESTRING) {}
void ZuPDFDocumentFormField::printDocument(FPDF_BOOL,
                                           int,
                                           int,
                                           FPDF_BOOL,
                                           FPDF_BOOL,
                                           FPDF_BOOL,
                                           FPDF_BOOL,
                                           FPDF_BOOL) {}
void ZuPDFDocumentFormField::submitForm(void*, int, FPDF_WIDESTRING) {}
void ZuPDFDocumentFormField::gotoPage(int) {}
int ZuPDFDocumentFormField::browseFile(void*, int) {
  return 0;
}

// Engine timers, the clock and pages need no user interface; they work without a view.
int ZuPDFDocumentFormField::setTimer(int p_elapse, TimerCallback p_callback) {
  // Render and print threads draw fields too; their timers would never fire here.
  if (QThread::currentThread() != thread())
    return 0;
  // A coarse timer may be off by about five percent, so one of 1000 ms can fire some 50 ms early
  // or late. Qt's timer id is passed on as the engine's id, and 0, Qt's sign of failure, means no
  // timer, as in the return above.
  const int id = startTimer(p_elapse, Qt::CoarseTimer);
  if (id > 0)
    m_timers.insert(id, p_callback);
  return id;
}

void ZuPDFDocumentFormField::killTimer(int p_id) {
  // Qt can stop a timer only from the thread it belongs to, so other threads queue the request.
  // Until that runs, the timer may fire once more.
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(
        this, [this, p_id] { killTimer(p_id); }, Qt::QueuedConnection);
    return;
  }
  // The class name is needed: an unqualified call would find this method again and never end.
  QObject::killTimer(p_id);
  m_timers.remove(p_id);
}

void ZuPDFDocumentFormField::timerEvent(QTimerEvent* p_event) {
  QObject::timerEvent(p_event);
  // A tick that comes while timers are held back is dropped, not saved up. The timer itself goes
  // on, so the engine gets the next tick after the pause.
  if (timersPaused() || ZuPDFLibrary::instance()->isJsPumpBlocked() || scriptsStopped())
    return;
  // Copied out of the map before the call, because the callback may stop its own timer and so
  // remove its entry. An id that is not in the map, such as that of a timer started by a derived
  // class, gives null and is left alone.
  const TimerCallback callback = m_timers.value(p_event->timerId(), nullptr);
  if (!callback)
    return;
  const ZuEngineLock locker;
  callback(p_event->timerId());
}

FPDF_SYSTEMTIME ZuPDFDocumentFormField::localTime() {
  const QDateTime now = QDateTime::currentDateTime();
  FPDF_SYSTEMTIME t{};
  t.wYear = static_cast<unsigned short>(now.date().year());
  t.wMonth = static_cast<unsigned short>(now.date().month());
  // Qt counts Monday as 1 to Sunday as 7, while the engine's struct counts from Sunday as 0. The
  // remainder changes only Sunday, 7 to 0; Wednesday stays 3.
  t.wDayOfWeek = static_cast<unsigned short>(now.date().dayOfWeek() % 7);
  t.wDay = static_cast<unsigned short>(now.date().day());
  t.wHour = static_cast<unsigned short>(now.time().hour());
  t.wMinute = static_cast<unsigned short>(now.time().minute());
  t.wSecond = static_cast<unsigned short>(now.time().second());
  t.wMilliseconds = static_cast<unsigned short>(now.time().msec());
  return t;
}

FPDF_PAGE ZuPDFDocumentFormField::page(FPDF_DOCUMENT p_document, int p_index) {
  // The engine names the document it means; a handle other than this document's gets no page,
  // since the index would mean nothing here.
  if (!m_document || p_document != m_document->handle())
    return nullptr;
  const ZuEngineLock locker;
  QSharedPointer<ZuPDFPage> page = m_document->page(p_index, true);
  if (!page || !page->isLoaded())
    return nullptr;
  // The engine keeps using the bare handle after this returns, so the form holds a reference to
  // the page. It is released when the page closes, in onBeforePageClose(), or in the destructor
  // after the environment has ended.
  m_enginePages.insert(p_index, page);
  return page->handle();
}

// ---- Text helpers ----

QString ZuPDFDocumentFormField::fromWide(FPDF_WIDESTRING p_text) {
  if (!p_text)
    return QString();
  const auto* units = reinterpret_cast<const ushort*>(p_text);
  int n = 0;
  while (units[n])
    ++n;
  return QString::fromUtf16(units, n);
}

// Copies as much as fits and returns the size of the whole, closing zero included. "abc" gives 4:
// a buffer of 10 receives all four bytes, a null buffer receives nothing, and the result is 4 both
// times. A result larger than the buffer tells the caller that the text was cut.
int ZuPDFDocumentFormField::copyOutWithZero(const QByteArray& p_bytes,
                                            void* p_buffer,
                                            int p_length) {
  QByteArray bytes = p_bytes;
  bytes.append('\0');
  if (p_buffer && p_length > 0)
    std::memcpy(p_buffer, bytes.constData(), std::min(bytes.size(), p_length));
  return bytes.size();
}
