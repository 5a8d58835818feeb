/*
 * Opens PDF files and paints the first page of the one opened last, centred and scaled to fit.
 * Both ways in, command line and hand-over, end in openFiles, which adds to the document list. The
 * rendered page is a cache: opening a file or resizing empties it, and the next paintEvent fills
 * it again.
 */
#include "program/zuplaceholdermainwidget.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPainter>

#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"
#include "widgets/kit/zumessagebox.h"

Q_DECLARE_LOGGING_CATEGORY(zuStartup)

ZuPlaceholderMainWidget::ZuPlaceholderMainWidget(QWidget* p_parent) : QWidget(p_parent) {
  setObjectName(QStringLiteral("mainWidget"));
  // Without this a child widget doesn't paint the palette's window colour set below.
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(0xE4, 0xE8, 0xEE));
  setPalette(palette);
}

ZuPlaceholderMainWidget::~ZuPlaceholderMainWidget() = default;

void ZuPlaceholderMainWidget::buildTitleBarQuickAccess(ZuCustomTitlebarWindow* p_window) {
  Q_UNUSED(p_window);
}

void ZuPlaceholderMainWidget::onCustomTitlebarWindowWindowClosing(bool& p_preventClose) {
  Q_UNUSED(p_preventClose);
}

void ZuPlaceholderMainWidget::openCommandLineFiles(const QStringList& p_arguments) {
  // The first argument is the program's own name: from "prog", "-x", "a.pdf" the last two go on,
  // and openFiles then skips "-x".
  openFiles(p_arguments.mid(1));
}

void ZuPlaceholderMainWidget::openFilesFromOtherInstance(const QStringList& p_arguments,
                                                         bool p_bringToFront) {
  Q_UNUSED(p_bringToFront);
  qCInfo(zuStartup).noquote() << "hand-over:"
                              << QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(p_arguments))
                                                       .toJson(QJsonDocument::Compact));
  openFiles(p_arguments.mid(1));
}

void ZuPlaceholderMainWidget::openFiles(const QStringList& p_paths) {
  QStringList failures;
  for (const QString& path : p_paths) {
    // Arguments with a leading dash count as options and are passed over without a failure
    // message.
    if (path.startsWith(QLatin1Char('-')))
      continue;
    const QFileInfo info(path);
    QString reason;
    if (!info.exists()) {
      reason = tr("The file does not exist.");
    } else if (info.isDir()) {
      reason = tr("This is a folder, not a file.");
    } else if (!info.isReadable()) {
      reason = tr("The file can't be read.");
    } else {
      auto document = std::make_unique<ZuPDFDocument>(info.absoluteFilePath(), QString());
      if (document->status() == ZuPDFDocument::Loaded) {
        m_documents.push_back(std::move(document));
        // Drops the earlier document's image, so that the next paint renders this one.
        m_page = QImage();
        continue;
      }
      reason = ZuPDFDocument::statusText(document->status());
    }
    qWarning().noquote() << "[ZuPlaceholderMainWidget::openFiles]" << path << reason;
    failures << QStringLiteral("%1\n    %2").arg(QDir::toNativeSeparators(path), reason);
  }
  update();
  if (failures.isEmpty())
    return;
  ZuMessageBox* box = ZuMessageBox::showMessageNonBlocking(
      window(), tr("Error"),
      tr("These files could not be opened:") + QStringLiteral("\n\n") + failures.join(QLatin1Char('\n')),
      ZuMessageBox::Ok, ZuMessageBox::Error);
  // The box is not waited for, so it removes itself; deleteLater because it is still sending its
  // own signal at that moment.
  if (box)
    connect(box, &ZuMessageBox::sClosing, box, [box](bool&) { box->deleteLater(); });
}

void ZuPlaceholderMainWidget::resizeEvent(QResizeEvent* p_event) {
  QWidget::resizeEvent(p_event);
  m_page = QImage();
}

void ZuPlaceholderMainWidget::paintEvent(QPaintEvent* p_event) {
  QWidget::paintEvent(p_event);
  if (m_documents.empty())
    return;
  ZuPDFDocument* document = m_documents.back().get();
  if (m_page.isNull() && document->pageCount() > 0) {
    QSharedPointer<ZuPDFPage> page = document->page(0);
    if (page && page->isLoaded() && page->width() > 0 && page->height() > 0) {
      // Leaves 20 pixels free on each side and takes the tighter fit: a 1240 x 2440 widget and a
      // 600 x 800 page give 2 and 3, so 2. A widget under 40 pixels gives a negative scale and
      // renders nothing.
      const double scale = qMin((width() - 40) / page->width(), (height() - 40) / page->height());
      if (scale > 0)
        m_page = page->render(scale, 0, nullptr, true, false, false);
    }
  }
  if (m_page.isNull())
    return;
  QPainter painter(this);
  const QPoint origin((width() - m_page.width()) / 2, (height() - m_page.height()) / 2);
  // The shadow is painted first and shifted by 3 pixels, so the page covers all but its right and
  // lower edge.
  painter.fillRect(QRect(origin + QPoint(3, 3), m_page.size()), QColor(0, 0, 0, 40));
  painter.drawImage(origin, m_page);
  // Logged once per widget, not at each repaint.
  if (!m_firstPagePainted) {
    m_firstPagePainted = true;
    qCInfo(zuStartup, "first page painted");
  }
}
