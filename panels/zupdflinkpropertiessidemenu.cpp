/*
 * Shows the target of the selected link and writes it back when Apply is clicked. Attaching loads
 * the link into the controls of the base class, and detaching offers to apply what is still open
 * before it lets go of the link. The enabled state of the Apply button is the mark for unapplied
 * edits, so each load ends by switching the buttons off.
 */
#include "panels/zupdflinkpropertiessidemenu.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <memory>

#include "model/zupdfaction.h"
#include "model/zupdfdestination.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumenthelpers.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfactiontreeeditwidget.h"
#include "panels/zupdfdestinationeditwidget.h"
#include "panels/zupdflinktargetform.h"
#include "panels/zupdfnarrowform.h"
#include "panels/zupdfproperties.h"
#include "pdf/doc/fpdf_zu_bookmark.h"
#include "pdf/doc/fpdf_zu_link.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zustackedwidget.h"
#include "widgets/kit/zuwidgetservices.h"

namespace {
constexpr int kLinkKind = 2;
// The link's action is read only for this target type. On Apply the same number, as the row of the
// type box, falls to the default case.
constexpr int kActionKind = 3;
}  // namespace

ZuPDFLinkPropertiesSideMenu::ZuPDFLinkPropertiesSideMenu(QWidget* p_parent,
                                                         ZuPDFDocumentView* p_view)
    : ZuPDFTargetPropertiesSideMenu(p_parent, ZuPDFSideMenuIds::LinkProperties, p_view, kLinkKind) {
  beginForm(false);
  finishForm();
}

ZuPDFLinkPropertiesSideMenu::~ZuPDFLinkPropertiesSideMenu() = default;

QString ZuPDFLinkPropertiesSideMenu::title() const {
  return tr("Link properties");
}

ZuPDFProperties* ZuPDFLinkPropertiesSideMenu::shownProperties() const {
  return m_properties;
}

// Properties of another type, or without a document or link, load nothing. m_loading covers the
// time in which code and not the user changes the controls.
void ZuPDFLinkPropertiesSideMenu::attachProperties(ZuPDFProperties* p_properties) {
  const ZuEngineLock locker;
  m_loading = true;
  m_properties = qobject_cast<ZuPDFLinkProperties*>(p_properties);
  if (m_properties && m_properties->document() && m_properties->link()) {
    FPDF_DOCUMENT document = m_properties->document();
    FPDF_LINK link = m_properties->link();
    const int kind = FPDFLink_GetTargetType(link);
    m_linkTypeComboBox->setCurrentIndex(kind);
    const ZuPDFDestination destination = ZuPDFDestinationHelper::linkDestination(document, link);
    const QString name = kind == FPDF_TARGET_NAMEDDEST
                             ? ZuPDFDestinationHelper::linkNamedDestination(link)
                             : QString();
    FPDF_ACTION dictionary = kind == kActionKind ? FPDFLink_GetAction(link) : nullptr;
    m_target.load(document, m_properties->formHandle(), m_properties->pageCount(), kind,
                  destination, name, dictionary);
  }
  m_loading = false;
  m_target.setButtonsEnabled(false);
}

void ZuPDFLinkPropertiesSideMenu::detachProperties(ZuPDFProperties*) {
  // The question comes before m_properties is cleared, because applying needs the link.
  if (m_properties && m_applyButton->isEnabled()) {
    if (ZuPDFLinkTargetForm::askToApply(
            window(), tr("A link has been modified, but the changes were not applied yet.")))
      on_applyButton_clicked();
  }
  m_properties = nullptr;
  m_target.clear();
  m_target.setButtonsEnabled(false);
}

void ZuPDFLinkPropertiesSideMenu::on_applyButton_clicked() {
  if (!m_properties)
    return;
  {
    const ZuEngineLock locker;
    FPDF_DOCUMENT document = m_properties->document();
    // The bookmark functions below write the target of a link too, so the handle is passed as a
    // bookmark.
    auto link = reinterpret_cast<FPDF_BOOKMARK>(m_properties->link());
    if (!document || !link) {
      // The link left the document while the page was open: its edits have no place to go.
      m_target.setButtonsEnabled(false);
      return;
    }
    switch (m_linkTypeComboBox->currentIndex()) {
      case 0:
        FPDFBookmark_ClearTarget(link);
        break;
      case 1:
        ZuPDFBookmarkHelper::setDestination(document, link, m_destEditWidget->destination());
        break;
      case 2: {
        // The length is counted in bytes, not characters: "Länge" has five letters but is passed
        // with size 6.
        const QByteArray bytes = m_destEditWidget->namedDestination().toUtf8();
        FPDFBookmark_SetNamedDest(link, bytes.constData(), bytes.size());
        break;
      }
      default:
        m_target.writeAction(document, link);
        break;
    }
  }
  m_target.setButtonsEnabled(false);
  if (documentView() && documentView()->pdfDocument())
    documentView()->pdfDocument()->setModified(true);
  emit m_properties->sEdited(nullptr);
  // Reads the link back, so the controls show what was stored.
  attachProperties(m_properties);
}
