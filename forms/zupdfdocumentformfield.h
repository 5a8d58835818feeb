#pragma once

#include <QHash>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include "fpdf_formfill.h"
#include "model/zupdfformenvironment.h"
#include "pdf/doc/fpdf_zu_action.h"

class ZuPDFDocument;
class ZuPDFPage;

// Which fields a form operation covers: all (useSelection false), the listed widgets' fields,
// or all but them (exclude).
struct ZuPDFAcroFormFieldSelection {
  bool useSelection = false;
  bool exclude = false;
  QVector<FPDF_ZU_ACROFORM_FIELD> widgets;
  // Parallel to |widgets|: addressed by its full name rather than by reference.
  QVector<bool> byName;
  // Refuses a widget already listed.
  bool add(FPDF_ZU_ACROFORM_FIELD p_widget, bool p_byName) {
    if (!p_widget || widgets.contains(p_widget))
      return false;
    widgets.append(p_widget);
    byName.append(p_byName);
    return true;
  }
};

// The form-fill environment of one document: the engine's form handle with the two callback
// blocks it was given. Every callback finds this object through the owner pointer behind its
// block and forwards to a virtual operation; this base answers each with a harmless default
// (nothing opens, nothing is sent), the view-bound flavour gives them a user interface.
class ZuPDFDocumentFormField : public QObject, public ZuPDFFormEnvironment {
  Q_OBJECT

 public:
  ZuPDFDocumentFormField();
  ~ZuPDFDocumentFormField() override;

  // ZuPDFFormEnvironment
  void init(ZuPDFDocument* p_document) override;
  FPDF_FORMHANDLE formHandle() const override { return m_formHandle; }
  bool isFormThread() const override;
  void takeInPage(ZuPDFPage* p_page) override;
  unsigned char formFieldHighlightAlpha() const override;

  ZuPDFDocument* document() const { return m_document; }
  bool hasAcroForm() const;
  bool hasXfaForm() const;
  bool isXfaFull() const;
  bool isXfaForeground() const;

  // Document actions: 0 document scripts, 1 open action, 2 will close, 3 will save, 4 saved,
  // 5 will print, 6 printed.
  virtual void runDocumentAction(int p_type);
  // 0 page opened, 1 page closed.
  virtual void runPageAction(int p_type, FPDF_PAGE p_page);
  // 0 opened, 1 closed, 2 visible, 3 invisible: the widgets' page actions of one page.
  virtual void runWidgetPageActions(int p_type, int p_pageIndex);

  virtual bool resetForm();
  virtual bool doResetFormAction(FPDF_ACTION p_action);
  virtual bool resetFields(const ZuPDFAcroFormFieldSelection& p_selection);
  virtual bool checkRequiredFields();
  virtual bool checkRequiredFieldsOf(const ZuPDFAcroFormFieldSelection& p_selection);
  // The engine's FDF bytes, one character per byte (toLatin1() gives the file's bytes).
  virtual QString exportFormToFDF();
  virtual QString exportFieldsToFDF(const ZuPDFAcroFormFieldSelection& p_selection);

  // The callback blocks, for tests of the engine's view of them.
  const FPDF_FORMFILLINFO* formFillInfo() const { return &m_formFillInfo.info; }
  const IPDF_JSPLATFORM* jsPlatform() const { return &m_jsPlatform.platform; }

 public slots:
  virtual void onAfterPageLoaded(int p_pageIdx);
  virtual void onBeforePageClose(int p_pageIdx);
  virtual void onBeforeSave() {}
  virtual void onAfterSave() {}
  virtual void onBeforePrint() {}
  virtual void onAfterPrint() {}

 protected:
  virtual void afterInit() {}

  // JavaScript platform.
  virtual int appAlert(FPDF_WIDESTRING p_message, FPDF_WIDESTRING p_title, int p_type, int p_icon);
  virtual void appBeep(int p_type);
  virtual int appResponse(FPDF_WIDESTRING p_question,
                          FPDF_WIDESTRING p_title,
                          FPDF_WIDESTRING p_default,
                          FPDF_WIDESTRING p_label,
                          FPDF_BOOL p_password,
                          void* p_buffer,
                          int p_length);
  virtual int docFilePath(void* p_buffer, int p_length);
  virtual void mailForm(void* p_data,
                        int p_length,
                        FPDF_BOOL p_ui,
                        FPDF_WIDESTRING p_to,
                        FPDF_WIDESTRING p_subject,
                        FPDF_WIDESTRING p_cc,
                        FPDF_WIDESTRING p_bcc,
                        FPDF_WIDESTRING p_message);
  virtual void printDocument(FPDF_BOOL p_ui,
                             int p_start,
                             int p_end,
                             FPDF_BOOL p_silent,
                             FPDF_BOOL p_shrinkToFit,
                             FPDF_BOOL p_printAsImage,
                             FPDF_BOOL p_reverse,
                             FPDF_BOOL p_annotations);
  virtual void submitForm(void* p_data, int p_length, FPDF_WIDESTRING p_url);
  virtual void gotoPage(int p_pageIndex);
  virtual int browseFile(void* p_buffer, int p_length);

  // Form-fill info.
  virtual void release() {}
  virtual void invalidate(FPDF_PAGE, double, double, double, double) {}
  virtual void setCursor(int) {}
  virtual int setTimer(int p_elapse, TimerCallback p_callback);
  virtual void killTimer(int p_id);
  virtual FPDF_SYSTEMTIME localTime();
  virtual void formChanged() {}
  virtual FPDF_PAGE page(FPDF_DOCUMENT p_document, int p_index);
  virtual FPDF_PAGE currentPage(FPDF_DOCUMENT) { return nullptr; }
  virtual int rotation(FPDF_PAGE) { return 0; }
  virtual void executeNamedAction(FPDF_BYTESTRING) {}
  virtual void setTextFieldFocus(FPDF_WIDESTRING, FPDF_DWORD, FPDF_BOOL) {}
  virtual void doURIAction(FPDF_BYTESTRING) {}
  virtual void doURIActionWithKeyboardModifier(FPDF_BYTESTRING, int) {}
  virtual void doGoToAction(int, int, float*, int) {}
  virtual void doGoToActionDict(FPDF_ACTION) {}
  virtual void doRemoteGoToActionDict(FPDF_ACTION) {}
  virtual void doLaunchActionDict(FPDF_ACTION) {}
  virtual void doResetFormActionDict(FPDF_ACTION) {}
  virtual bool mayRunJavaScript() { return true; }
  virtual void focusChanged(FPDF_ANNOTATION, int) {}
  virtual void displayCaret(FPDF_PAGE, FPDF_BOOL, double, double, double, double) {}
  virtual int currentPageIndex(FPDF_DOCUMENT) { return 0; }
  virtual void setCurrentPage(FPDF_DOCUMENT, int) {}
  virtual void gotoURL(FPDF_DOCUMENT, FPDF_WIDESTRING) {}
  virtual void pageViewRect(FPDF_PAGE, double*, double*, double*, double*) {}
  virtual void pageEvent(int, FPDF_DWORD) {}
  virtual FPDF_BOOL popupMenu(FPDF_PAGE, FPDF_WIDGET, int, float, float) { return false; }
  virtual FPDF_FILEHANDLER* openFile(int, FPDF_WIDESTRING, const char*) { return nullptr; }
  virtual void emailTo(FPDF_FILEHANDLER*,
                       FPDF_WIDESTRING,
                       FPDF_WIDESTRING,
                       FPDF_WIDESTRING,
                       FPDF_WIDESTRING,
                       FPDF_WIDESTRING) {}
  virtual void uploadTo(FPDF_FILEHANDLER*, int, FPDF_WIDESTRING) {}
  virtual int platform(void*, int) { return 0; }
  virtual int language(void*, int) { return 0; }
  virtual FPDF_FILEHANDLER* downloadFromURL(FPDF_WIDESTRING) { return nullptr; }
  virtual FPDF_BOOL postRequestURL(FPDF_WIDESTRING,
                                   FPDF_WIDESTRING,
                                   FPDF_WIDESTRING,
                                   FPDF_WIDESTRING,
                                   FPDF_WIDESTRING,
                                   FPDF_BSTR*) {
    return false;
  }
  virtual FPDF_BOOL putRequestURL(FPDF_WIDESTRING, FPDF_WIDESTRING, FPDF_WIDESTRING) {
    return false;
  }
  // A submission asked for its data in a format nothing writes (such as "XFDF"); nothing
  // was sent.
  virtual void submitFormatRefused(FPDF_WIDESTRING) {}

  // Text helpers shared by the flavours.
  static QString fromWide(FPDF_WIDESTRING p_text);
  // Copies min(size, length) bytes of p_bytes plus one zero byte; returns the size with it.
  static int copyOutWithZero(const QByteArray& p_bytes, void* p_buffer, int p_length);

  QHash<int, TimerCallback> m_timers;

 private:
  friend struct ZuPDFDocumentFormFieldCallbacks;
  struct JsPlatformBlock {
    IPDF_JSPLATFORM platform;
    ZuPDFDocumentFormField* owner;
  };
  struct FormFillInfoBlock {
    FPDF_FORMFILLINFO info;
    ZuPDFDocumentFormField* owner;
  };

  int formType() const;
  void fillCallbacks(bool p_xfa);
  void timerEvent(QTimerEvent* p_event) override;

  ZuPDFDocument* m_document = nullptr;
  JsPlatformBlock m_jsPlatform;
  FormFillInfoBlock m_formFillInfo;
  FPDF_FORMHANDLE m_formHandle = nullptr;
  bool m_xfa = false;
  // Pages handed to the engine stay loaded while the environment lives.
  QHash<int, QSharedPointer<ZuPDFPage>> m_enginePages;

 protected:
  // Whether engine timers fire now (the view-bound flavour pauses them).
  virtual bool timersPaused() const { return false; }
  // Whether the scripts of an XFA form are put to mayRunJavaScript (called by init before the
  // form loads); without that no XFA script runs.
  virtual bool decidesXfaScripts() const { return false; }
};
