// The editable form of one PDF action and the chain of actions that follow it ("Next"):
// read from an action dictionary, changed through typed setters and written into a fresh
// action dictionary. An action the user has not changed is written back as a verbatim copy
// of the dictionary it was read from, so kinds and entries the model does not know survive.
//
// Nothing here runs an action. The document view executes the dictionaries of a chain
// (ZuPDFActionHelper::collectActionChain) through the host's own handlers.

#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

#include "fpdf_doc.h"
#include "fpdf_formfill.h"
#include "fpdfview.h"
#include "model/zupdfdestination.h"
#include "pdf/doc/fpdf_zu_action.h"

// The field list of a reset-form or submit-form action: each field once, with whether the
// action names it by its full name (else by a reference to its dictionary).
class ZuPDFActionFieldList {
 public:
  bool add(FPDF_ZU_ACROFORM_FIELD p_field, bool p_byName);
  int count() const { return m_fields.size(); }
  bool contains(FPDF_ZU_ACROFORM_FIELD p_field) const { return m_fields.contains(p_field); }
  FPDF_ZU_ACROFORM_FIELD fieldAt(int p_index) const;
  bool byNameAt(int p_index) const;
  bool byNameOf(FPDF_ZU_ACROFORM_FIELD p_field) const;
  const QVector<FPDF_ZU_ACROFORM_FIELD>& fields() const { return m_fields; }

  bool hasFields() const { return m_hasFields; }
  void setHasFields(bool p_hasFields) { m_hasFields = p_hasFields; }
  bool exclude() const { return m_exclude; }
  void setExclude(bool p_exclude) { m_exclude = p_exclude; }

  // Two lists without a Fields entry are equal whatever else they hold.
  bool operator==(const ZuPDFActionFieldList& p_other) const;
  bool operator!=(const ZuPDFActionFieldList& p_other) const { return !(*this == p_other); }

 private:
  bool m_hasFields = false;
  bool m_exclude = false;
  QVector<FPDF_ZU_ACROFORM_FIELD> m_fields;
  QVector<bool> m_byName;
};

// Where an action handed to the document view's executor came from.
struct ZuPDFActionSource {
  enum Kind { NoOrigin = 0, Bookmark = 1, Link = 2 };

  int kind = NoOrigin;
  FPDF_BOOKMARK bookmark = nullptr;
  FPDF_LINK link = nullptr;

  static ZuPDFActionSource fromBookmark(FPDF_BOOKMARK p_bookmark);
  static ZuPDFActionSource fromLink(FPDF_LINK p_link);
};

class ZuPDFAction;
// Actions of a form-field widget by trigger: -1 the main action "A", 0 to 9 and 12 to 15 the
// additional-action triggers. A key mapped to null counts as no action.
using ZuPDFTriggerActions = QMap<int, ZuPDFAction*>;

class ZuPDFAction {
 public:
  // Reads |p_source| and its chain; the caller holds the engine lock.
  ZuPDFAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_formHandle, FPDF_ACTION p_source);
  ZuPDFAction() = default;
  virtual ~ZuPDFAction();
  ZuPDFAction(const ZuPDFAction&) = delete;
  ZuPDFAction& operator=(const ZuPDFAction&) = delete;

  // Copies |p_other| (null resets this action), its chain cloned.
  virtual void copyFrom(const ZuPDFAction* p_other);
  // The engine's action type (the raw kind, 0 to 18).
  virtual int pdfActionType() const = 0;
  // The PDFACTION_* code that selects the class.
  virtual int editorKind() const = 0;
  // Fills |p_target|, a freshly made empty action dictionary, and builds the chain into
  // it. The caller holds the engine lock and keeps the source dictionary alive.
  virtual void write(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const;

  // A new action of the class for the action's code, null for a null document or action.
  // The caller holds the engine lock and owns the result.
  static ZuPDFAction* create(FPDF_DOCUMENT p_document,
                             FPDF_FORMHANDLE p_formHandle,
                             FPDF_ACTION p_action);
  // A new action of editor kind 0 to 8 with default values and no source; null otherwise.
  static ZuPDFAction* createEmpty(int p_editorKind);
  static ZuPDFAction* clone(const ZuPDFAction* p_action);

  FPDF_DOCUMENT document() const { return m_document; }
  FPDF_FORMHANDLE formHandle() const { return m_formHandle; }
  FPDF_ACTION source() const { return m_source; }
  bool isModified() const { return m_modified; }
  bool isUnchanged() const { return m_document && m_source && !m_modified; }
  void setModified();

  // The Next chain. The chain owns its actions; none of these marks the action modified
  // (the chain is always rewritten from the model).
  int nextActionCount() const { return m_nextActions.size(); }
  ZuPDFAction* nextAction(int p_index) const;
  void addNextAction(ZuPDFAction* p_action);
  bool removeNextAction(ZuPDFAction* p_action);
  bool moveNextActionUp(ZuPDFAction* p_action);
  bool moveNextActionDown(ZuPDFAction* p_action);
  void clearNextActions();

  // Trigger maps.
  // The widget's main action (-1) and additional actions (0 to 9, 12 to 15) as new actions,
  // owned by the caller; empty when an argument is null. Takes the engine lock.
  static ZuPDFTriggerActions createTriggerActions(FPDF_DOCUMENT p_document,
                                                  FPDF_FORMHANDLE p_formHandle,
                                                  FPDF_ZU_ACROFORM_FIELD p_widget);
  // Writes the map into the widget: each trigger with an action is rewritten (the old
  // dictionary stays readable under its backup key meanwhile), each without one is removed.
  // Takes the engine lock; nothing for a null document or widget.
  static void writeTriggerActions(const ZuPDFTriggerActions& p_map,
                                  FPDF_DOCUMENT p_document,
                                  FPDF_ZU_ACROFORM_FIELD p_widget);
  static void deleteTriggerActions(ZuPDFTriggerActions* p_map);
  static void copyTriggerActions(ZuPDFTriggerActions* p_destination,
                                 const ZuPDFTriggerActions& p_source);
  static bool hasTriggerAction(const ZuPDFTriggerActions& p_map, int p_trigger);
  static bool isTriggerActionCleared(const ZuPDFTriggerActions& p_map, int p_trigger);
  static bool isTriggerActionAbsent(const ZuPDFTriggerActions& p_map, int p_trigger);
  static ZuPDFAction* triggerAction(const ZuPDFTriggerActions& p_map, int p_trigger);
  static void setTriggerAction(ZuPDFTriggerActions* p_map,
                               int p_trigger,
                               const ZuPDFAction* p_action);
  static void clearTriggerAction(ZuPDFTriggerActions* p_map, int p_trigger);
  static void removeTriggerAction(ZuPDFTriggerActions* p_map, int p_trigger);

 protected:
  // Whether the source was read and is of |p_kind|.
  bool sourceIs(int p_kind) const;
  // Writes the class's own fields into |p_target| (the action is not unchanged).
  virtual void writeFields(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const = 0;
  void copySourceTo(FPDF_ACTION p_target) const;
  // Stores |p_value| and marks the action modified when it differs from |p_field|.
  template <typename T>
  void change(T& p_field, const T& p_value) {
    if (p_field == p_value)
      return;
    p_field = p_value;
    setModified();
  }

 private:
  QList<ZuPDFAction*> m_nextActions;
  FPDF_DOCUMENT m_document = nullptr;
  FPDF_FORMHANDLE m_formHandle = nullptr;
  FPDF_ACTION m_source = nullptr;
  bool m_modified = false;
};

class ZuPDFUnsupportedAction : public ZuPDFAction {
 public:
  ZuPDFUnsupportedAction(FPDF_DOCUMENT p_document,
                         FPDF_FORMHANDLE p_formHandle,
                         FPDF_ACTION p_source);
  ZuPDFUnsupportedAction() = default;
  void copyFrom(const ZuPDFAction* p_other) override;
  int pdfActionType() const override { return m_rawType; }
  int editorKind() const override { return PDFACTION_UNSUPPORTED; }
  int rawType() const { return m_rawType; }

 protected:
  void writeFields(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const override;

 private:
  int m_rawType = 0;
};

class ZuPDFGotoAction : public ZuPDFAction {
 public:
  enum DestinationKind { NoDestination = 0, ExplicitDestination = 1, NamedDestination = 2 };

  ZuPDFGotoAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_formHandle, FPDF_ACTION p_source);
  ZuPDFGotoAction() = default;
  void copyFrom(const ZuPDFAction* p_other) override;
  int pdfActionType() const override { return 1; }
  int editorKind() const override { return PDFACTION_GOTO; }

  int destinationKind() const { return m_destinationKind; }
  void setDestinationKind(int p_kind);
  QString namedDestination() const { return m_namedDestination; }
  void setNamedDestination(const QString& p_name);
  ZuPDFDestination destination() const { return m_destination; }
  void setDestination(const ZuPDFDestination& p_destination);

 protected:
  void writeFields(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const override;

 private:
  int m_destinationKind = NoDestination;
  QString m_namedDestination;
  ZuPDFDestination m_destination;
};

class ZuPDFRemoteGotoAction : public ZuPDFGotoAction {
 public:
  ZuPDFRemoteGotoAction(FPDF_DOCUMENT p_document,
                        FPDF_FORMHANDLE p_formHandle,
                        FPDF_ACTION p_source);
  ZuPDFRemoteGotoAction() = default;
  void copyFrom(const ZuPDFAction* p_other) override;
  int pdfActionType() const override { return 2; }
  int editorKind() const override { return PDFACTION_REMOTEGOTO; }

  QString filePath() const { return m_filePath; }
  void setFilePath(const QString& p_path);

 protected:
  void writeFields(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const override;

 private:
  QString m_filePath;
};

// The action kinds whose data is one text.
class ZuPDFTextAction : public ZuPDFAction {
 public:
  using ZuPDFAction::ZuPDFAction;
  void copyFrom(const ZuPDFAction* p_other) override;

 protected:
  const QString& text() const { return m_text; }
  void setText(const QString& p_text);
  void readText(const QString& p_text) { m_text = p_text; }

 private:
  QString m_text;
};

class ZuPDFUriAction : public ZuPDFTextAction {
 public:
  ZuPDFUriAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_formHandle, FPDF_ACTION p_source);
  ZuPDFUriAction() = default;
  int pdfActionType() const override { return 6; }
  int editorKind() const override { return PDFACTION_URI; }
  QString uri() const { return text(); }
  void setUri(const QString& p_uri) { setText(p_uri); }

 protected:
  void writeFields(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const override;
};

class ZuPDFLaunchAction : public ZuPDFTextAction {
 public:
  ZuPDFLaunchAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_formHandle, FPDF_ACTION p_source);
  ZuPDFLaunchAction() = default;
  int pdfActionType() const override { return 4; }
  int editorKind() const override { return PDFACTION_LAUNCH; }
  QString filePath() const { return text(); }
  void setFilePath(const QString& p_path) { setText(p_path); }

 protected:
  void writeFields(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const override;
};

class ZuPDFNamedAction : public ZuPDFTextAction {
 public:
  ZuPDFNamedAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_formHandle, FPDF_ACTION p_source);
  ZuPDFNamedAction() = default;
  int pdfActionType() const override { return 10; }
  int editorKind() const override { return PDFACTION_NAMED; }
  QString name() const { return text(); }
  void setName(const QString& p_name) { setText(p_name); }

 protected:
  void writeFields(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const override;
};

class ZuPDFJavaScriptAction : public ZuPDFTextAction {
 public:
  ZuPDFJavaScriptAction(FPDF_DOCUMENT p_document,
                        FPDF_FORMHANDLE p_formHandle,
                        FPDF_ACTION p_source);
  ZuPDFJavaScriptAction() = default;
  int pdfActionType() const override { return 14; }
  int editorKind() const override { return PDFACTION_JAVASCRIPT; }
  QString script() const { return text(); }
  void setScript(const QString& p_script) { setText(p_script); }

 protected:
  void writeFields(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const override;
};

class ZuPDFFormResetAction : public ZuPDFAction {
 public:
  ZuPDFFormResetAction(FPDF_DOCUMENT p_document,
                       FPDF_FORMHANDLE p_formHandle,
                       FPDF_ACTION p_source);
  ZuPDFFormResetAction() = default;
  void copyFrom(const ZuPDFAction* p_other) override;
  int pdfActionType() const override { return 12; }
  int editorKind() const override { return PDFACTION_RESETFORM; }
  ZuPDFActionFieldList fields() const { return m_fields; }
  void setFields(const ZuPDFActionFieldList& p_fields);

 protected:
  void writeFields(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const override;

 private:
  ZuPDFActionFieldList m_fields;
};

class ZuPDFFormSubmitAction : public ZuPDFAction {
 public:
  enum SubmitFormat { Fdf = 0, Html = 1, Xfdf = 2, Pdf = 3 };

  ZuPDFFormSubmitAction(FPDF_DOCUMENT p_document,
                        FPDF_FORMHANDLE p_formHandle,
                        FPDF_ACTION p_source);
  ZuPDFFormSubmitAction() = default;
  void copyFrom(const ZuPDFAction* p_other) override;
  int pdfActionType() const override { return 11; }
  int editorKind() const override { return PDFACTION_SUBMITFORM; }

  QString url() const { return m_url; }
  void setUrl(const QString& p_url);
  int flags() const { return m_flags; }
  ZuPDFActionFieldList fields() const { return m_fields; }
  void setFields(const ZuPDFActionFieldList& p_fields);
  // 3 PDF (flag 0x100), else 2 XFDF (0x20), else 1 HTML (0x4), else 0 FDF.
  int submitFormat() const;
  void setSubmitFormat(int p_format);
  // Flags beyond include/exclude and the format bits, which a rewrite drops.
  bool hasOtherFlags() const { return (m_flags & ~0x125) != 0; }

 protected:
  void writeFields(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const override;

 private:
  QString m_url;
  int m_flags = 0;
  ZuPDFActionFieldList m_fields;
};
