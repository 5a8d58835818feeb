#pragma once

#include <QFlags>
#include <QList>
#include <QVector>

#include <cstdint>

#include "fpdf_doc.h"
#include "fpdfview.h"

// Who made a change. The receiver uses it only to not give a report back to its producer.
struct ZuChangeReportOrigin {
  enum Kind {
    FormFieldEnvironment = 0,
    Tool = 1,
    SideMenu = 2,
    Interaction = 3,
    CommentPopups = 4,
    Command = 5,
    TableOfContents = 6,
    UndoRedo = 7,
  };

  ZuChangeReportOrigin(int p_kind = FormFieldEnvironment, int p_id = -1) : kind(p_kind), id(p_id) {}

  int kind;
  int id;
};

enum ZuReportChangeKind {
  ZuReportChangeNone = 0,
  ZuReportChangeNew = 1,
  ZuReportChangeChanged = 2,
  ZuReportChangeSelection = 3,
  ZuReportChangeDeleted = 4,
  ZuReportChangeMoved = 5,
  ZuReportChangePages = 6,
};

enum ZuReportCategory {
  ZuReportCategoryAnnotation = 1,
  ZuReportCategoryPageObject = 2,
  ZuReportCategoryTextDocument = 4,
  ZuReportCategorySign = 8,
  ZuReportCategoryPages = 16,
  ZuReportCategoryFormField = 32,
  ZuReportCategoryPageText = 64,
  ZuReportCategoryBookmark = 128,
};

// An object a change touched. Entities name objects by plain handles and own nothing.
class ZuReportEntity {
 public:
  ZuReportEntity() = default;
  virtual ~ZuReportEntity();
};

// An object on a page, named by its page alone.
class ZuPageAssociatedReportEntity : public ZuReportEntity {
 public:
  explicit ZuPageAssociatedReportEntity(int p_pageIndex) : m_pageIndex(p_pageIndex) {}
  int pageIndex() const { return m_pageIndex; }

 private:
  int m_pageIndex;
};

// Annotations and form-field widgets are dictionary handles of the annotation layer; the
// report only carries them.
using ZuReportDictionaryHandle = void*;

class ZuFPDFZuAnnotationReportEntity : public ZuPageAssociatedReportEntity {
 public:
  ZuFPDFZuAnnotationReportEntity(ZuReportDictionaryHandle p_annotation, int p_pageIndex)
      : ZuPageAssociatedReportEntity(p_pageIndex), m_annotation(p_annotation) {}
  ZuReportDictionaryHandle annotation() const { return m_annotation; }

 private:
  ZuReportDictionaryHandle m_annotation;
};

class ZuFPDFZuAcroFormFieldReportEntity : public ZuPageAssociatedReportEntity {
 public:
  ZuFPDFZuAcroFormFieldReportEntity(ZuReportDictionaryHandle p_widget, int p_pageIndex)
      : ZuPageAssociatedReportEntity(p_pageIndex), m_widget(p_widget) {}
  ZuReportDictionaryHandle widget() const { return m_widget; }

 private:
  ZuReportDictionaryHandle m_widget;
};

class ZuFPDFPageObjectReportEntity : public ZuPageAssociatedReportEntity {
 public:
  ZuFPDFPageObjectReportEntity(FPDF_PAGEOBJECT p_object, quint64 p_holder, int p_pageIndex)
      : ZuPageAssociatedReportEntity(p_pageIndex), m_object(p_object), m_holder(p_holder) {}
  FPDF_PAGEOBJECT object() const { return m_object; }
  quint64 holder() const { return m_holder; }

 private:
  FPDF_PAGEOBJECT m_object;
  quint64 m_holder;
};

class ZuFPDFBookmarkReportEntity : public ZuReportEntity {
 public:
  ZuFPDFBookmarkReportEntity(FPDF_BOOKMARK p_bookmark,
                             FPDF_BOOKMARK p_parent,
                             FPDF_BOOKMARK p_previousSibling,
                             bool p_flag)
      : m_bookmark(p_bookmark),
        m_parent(p_parent),
        m_previousSibling(p_previousSibling),
        m_flag(p_flag) {}
  FPDF_BOOKMARK bookmark() const { return m_bookmark; }
  FPDF_BOOKMARK parent() const { return m_parent; }
  FPDF_BOOKMARK previousSibling() const { return m_previousSibling; }
  bool flag() const { return m_flag; }

 private:
  FPDF_BOOKMARK m_bookmark;
  FPDF_BOOKMARK m_parent;
  FPDF_BOOKMARK m_previousSibling;
  bool m_flag;
};

// Additional information of a report; owned by the report.
class ZuReportExtraInfos {
 public:
  ZuReportExtraInfos() = default;
  virtual ~ZuReportExtraInfos();
};

// What a change of an annotation touched: receivers refresh only what shows it.
enum class ZuAnnotationChange {
  // The plain text.
  Contents = 0x1,
  // The rich text.
  RichContents = 0x2,
  // What the comments list shows besides the text: the look, the place, the open state of
  // its pop-up, the formatting, the date. Every edit of an annotation sets it.
  Properties = 0x4,
  // The review or marked states of its replies.
  ReviewStates = 0x8,
};
Q_DECLARE_FLAGS(ZuAnnotationChanges, ZuAnnotationChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(ZuAnnotationChanges)

// What a change of an outline item touched. The colour and the link target are told by two
// bits together; the bookmarks panel repaints an item for its style, colour or target.
enum class ZuBookmarkChange {
  OpenState = 0x1,
  Title = 0x2,
  Style = 0x4,
  Color = OpenState | Title,
  Target = OpenState | Style,
};
Q_DECLARE_FLAGS(ZuBookmarkChanges, ZuBookmarkChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(ZuBookmarkChanges)

// What a change of a form field touched, collected by the field's properties panel and by the
// moves on the page; the form-fields panel and the field's on-page object read them.
enum class ZuPDFAcroFormFieldChange {
  Rect = 0x1,
  Rotation = 0x2,
  // A button caption.
  Caption = 0x4,
  // A field flag, the print flag, a radio-button, choice-field or text-field flag, the
  // multi-line flag.
  Flags = 0x8,
  PartialName = 0x10,
  AlternateName = 0x20,
  MappingName = 0x40,
  // The option (on-state) name or export name of a check box or radio button.
  OnStateName = 0x80,
  // A check box or radio button switched between option names and export names.
  ExportNames = 0x100,
  // A check box or radio button moved to another group.
  Group = 0x200,
  // The selected option of a group, or the text of a text field.
  Value = 0x400,
  // The default option of a group, or the default text of a text field.
  DefaultValue = 0x800,
  // The look, the check shape, the alignment, the font size, the maximum length, or a flag
  // that changes the appearance.
  Look = 0x1000,
  // The entries of a list or combo box.
  Entries = 0x2000,
  Actions = 0x4000,
};
Q_DECLARE_FLAGS(ZuPDFAcroFormFieldChanges, ZuPDFAcroFormFieldChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(ZuPDFAcroFormFieldChanges)

// Extra infos that are a set of change bits of one kind of object.
template <typename Changes>
class ZuChangeBitsReportExtraInfos : public ZuReportExtraInfos {
 public:
  explicit ZuChangeBitsReportExtraInfos(Changes p_changes) : m_changes(p_changes) {}
  Changes changes() const { return m_changes; }

 private:
  Changes m_changes;
};

class ZuAnnotationReportExtraInfos : public ZuChangeBitsReportExtraInfos<ZuAnnotationChanges> {
 public:
  using ZuChangeBitsReportExtraInfos::ZuChangeBitsReportExtraInfos;
};

class ZuBookmarkReportExtraInfos : public ZuChangeBitsReportExtraInfos<ZuBookmarkChanges> {
 public:
  using ZuChangeBitsReportExtraInfos::ZuChangeBitsReportExtraInfos;
};

class ZuFPDFZuAcroFormFieldReportExtraInfos
    : public ZuChangeBitsReportExtraInfos<ZuPDFAcroFormFieldChanges> {
 public:
  using ZuChangeBitsReportExtraInfos::ZuChangeBitsReportExtraInfos;
};

// The page mapping of a page insertion, deletion or move, and a count.
class ZuPDFPageCountOrOrderChangedReportExtraInfos : public ZuReportExtraInfos {
 public:
  ZuPDFPageCountOrOrderChangedReportExtraInfos(const QVector<int>& p_pages, int p_value)
      : m_pages(p_pages), m_value(p_value) {}
  const QVector<int>& pages() const { return m_pages; }
  int value() const { return m_value; }

 private:
  QVector<int> m_pages;
  int m_value;
};

// Says which objects an edit touched, what kind of change it was and who made it. Built on
// the stack by the producer, handed to the document view's report handler, then dropped.
class ZuChangeReport {
 public:
  ZuChangeReport(ZuChangeReportOrigin p_origin,
                 int p_kind = ZuReportChangeNone,
                 int p_categories = 0,
                 const QList<ZuReportEntity*>& p_entities = {},
                 ZuReportExtraInfos* p_extraInfos = nullptr);
  ~ZuChangeReport();
  ZuChangeReport(const ZuChangeReport&) = delete;
  ZuChangeReport& operator=(const ZuChangeReport&) = delete;

  void setKind(int p_kind) { m_kind = p_kind; }
  void addCategories(int p_bits) { m_categories |= p_bits; }
  // Takes the entity unless it is null or already in the report (which leaves it the
  // caller's). True when taken.
  bool addEntity(ZuReportEntity* p_entity);
  // Deletes the present extra infos and takes the new ones.
  void setExtraInfos(ZuReportExtraInfos* p_extraInfos);

  int kind() const { return m_kind; }
  int categories() const { return m_categories; }
  ZuChangeReportOrigin origin() const { return m_origin; }
  const QList<ZuReportEntity*>& entities() const { return m_entities; }
  ZuReportExtraInfos* extraInfos() const { return m_extraInfos; }
  bool hasExtraInfos() const { return m_extraInfos != nullptr; }
  // Every bit of |p_flag| is set; for 0: no category is set.
  bool hasCategory(int p_flag) const;

  // Whether the report goes to a receiver of |p_receiverKind| (a side menu with
  // |p_receiverId|): never back to where it came from.
  bool isForReceiver(int p_receiverKind, int p_receiverId = -1) const;

 private:
  ZuChangeReportOrigin m_origin;
  int m_kind;
  int m_categories;
  QList<ZuReportEntity*> m_entities;
  ZuReportExtraInfos* m_extraInfos = nullptr;
};
