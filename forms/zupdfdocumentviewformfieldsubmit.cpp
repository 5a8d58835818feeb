// Form data leaving the program: an HTTP POST to the URL a document asks for, and an e-mail
// through the user's mail program (xdg-email). Both ask the user first unless told not to.

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "forms/zupdfdocumentviewformfield.h"
#include "fpdf_save.h"
#include "model/zupdfdocument.h"
#include "model/zupdffilewriter.h"
#include "model/zupdflibrary.h"
#include "services/zuownprograms.h"
#include "services/zusettings.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessagewindowhelpers.h"

namespace {

// Takes a form's data out of the program by one of two routes, each run from start to end by a
// single method. Both put the user's consent first, through a shared prompt whose answer can be
// stored in the settings. The web route copies the bytes, posts them and holds its caller in a
// local event loop until the reply ends or the user cancels. The mail route writes an attachment
// to a temporary folder, builds an argument list and starts the mail program without waiting; a
// runner set beforehand takes that program's place.
ZuPDFDocumentViewFormField::MailRunner& mailRunner() {
  static ZuPDFDocumentViewFormField::MailRunner runner;
  return runner;
}

// Starts the mail program, found in the absolute folders of the search path, with its argument
// list (never through a shell) and returns at once: the engine's mail call-back holds the
// engine lock, which no wait for a process may be made under. p_ended runs once, when the
// program ended or could not start; false when there is none to start.
bool startMailProgram(const QString& p_name,
                      const QStringList& p_arguments,
                      const std::function<void()>& p_ended) {
  // An empty path means nothing was found; p_ended has not been called then, so the caller must
  // clean up itself.
  const QString program = ZuOwnPrograms::findSystem(p_name);
  if (program.isEmpty())
    return false;
  auto* process = new QProcess(qApp);
  // The flag is shared because each connection holds its own copy of the closure. A crash is
  // reported by errorOccurred and then by finished, and p_ended must still run a single time.
  auto done = std::make_shared<bool>(false);
  auto end = [process, done, p_ended] {
    if (*done)
      return;
    *done = true;
    p_ended();
    process->deleteLater();
  };
  // Both signals are connected before start(), as a failure to start may be reported while start()
  // is still running.
  QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process,
                   end);
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, end](QProcess::ProcessError) {
                     // Errors can also come while the program runs on, such as a failed read or
                     // write; those do not count as its end.
                     if (process->state() == QProcess::NotRunning)
                       end();
                   });
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->start(program, p_arguments);
  return true;
}

// Makes No the button that Return triggers; the allowing buttons get no key.
void makeRefusingDefault(ZuMessageBox* p_box) {
  // Auto-default has to go as well: an auto-default button becomes the default as soon as it has
  // the focus, and Return would then press it.
  for (int flag : {int(ZuMessageBox::Allow), int(ZuMessageBox::AlwaysAllow)}) {
    if (QPushButton* button = p_box->button(flag)) {
      button->setDefault(false);
      button->setAutoDefault(false);
      button->setShortcut(QKeySequence());
    }
  }
  QPushButton* no = p_box->button(ZuMessageBox::No);
  if (!no)
    return;
  no->setDefault(true);
  no->setFocus();
  // Qt has separate codes for the main Return key and the one on the number pad, so each gets its
  // own shortcut. The box owns them and they go with it.
  for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
    auto* shortcut = new QShortcut(QKeySequence(key), p_box);
    QObject::connect(shortcut, &QShortcut::activated, no, &QPushButton::click);
  }
}

// The permission prompt of both ways out; true to go on.
bool askBeforeSending(QWidget* p_parent, const QString& p_key, const QString& p_text) {
  if (!ZuPDFViewServices::setting(p_key).toBool())
    return true;
  // Return answers No: one key press never sends the document out.
  const int answer = ZuMessageWindowHelpers::run<ZuMessageBox>([&] {
    auto* box = new ZuMessageBox(
        p_parent, QObject::tr("Warning"),
        p_text + QStringLiteral("\n\n") + QObject::tr("Do you want to allow this access?"),
        ZuMessageBox::No | ZuMessageBox::Allow | ZuMessageBox::AlwaysAllow, ZuMessageBox::Warning);
    makeRefusingDefault(box);
    return box;
  });
  // Storing false makes the next call with this key return true before a box is built. Without a
  // settings object the permission holds for this one time.
  if (answer == ZuMessageBox::AlwaysAllow) {
    if (ZuSettings* settings = ZuPDFViewServices::settings())
      settings->setValue(p_key, false);
    return true;
  }
  return answer == ZuMessageBox::Allow;
}

}  // namespace

// An empty runner brings back the real mail program, as mailForm looks at the runner anew on each
// call. A runner should be done when it returns: the waiting box is taken down right after it.
void ZuPDFDocumentViewFormField::setMailRunner(MailRunner p_runner) {
  mailRunner() = std::move(p_runner);
}

void ZuPDFDocumentViewFormField::submitFormatRefused(FPDF_WIDESTRING p_format) {
  if (!m_view)
    return;
  // Declared before the message so that it stays in force until the box is gone.
  const ZuPDFLibrary::NestedLoopGuards guards;
  ZuMessageBox::showMessage(
      m_view->window(), tr("Error"),
      tr("Sending document form data failed") + QStringLiteral(":\n\n") +
          tr("The document asks for its form data as %1, which this program cannot write. "
             "Nothing was sent.")
              .arg(fromWide(p_format)),
      ZuMessageBox::Ok, ZuMessageBox::Error);
}

void ZuPDFDocumentViewFormField::submitForm(void* p_data, int p_length, FPDF_WIDESTRING p_url) {
  if (!m_view)
    return;
  const ZuEngineLock locker;
  const ZuPDFLibrary::NestedLoopGuards guards;
  QWidget* parent = m_view->window();
  const QString url = fromWide(p_url);
  if (!askBeforeSending(
          parent, QStringLiteral("security/ask_before_submit_form_data_to_url"),
          tr("You are about to submit the document's form data to the following URL:") +
              QStringLiteral("\n\n") + url))
    return;
  const QString failed = tr("Sending document form data failed") + QStringLiteral(":\n\n");
  // Captures by reference, so it is for use inside this call alone; each text gets the common
  // heading in front.
  auto error = [&](const QString& p_text) {
    ZuMessageBox::showMessage(parent, tr("Error"), failed + p_text, ZuMessageBox::Ok,
                              ZuMessageBox::Error);
  };
  if (url.isEmpty()) {
    error(tr("Empty destination url."));
    return;
  }
  // The length is tested as well as the pointer: QByteArray takes a negative length as a request
  // to search for a terminating zero, which form data need not contain.
  if (!p_data || p_length <= 0) {
    error(tr("No data to send."));
    return;
  }
  // The bytes are copied: the engine's buffer is not ours to keep while the loop runs.
  const QByteArray data(static_cast<const char*>(p_data), p_length);
  // The manager has no parent, so each way out from here on must release it.
  auto* manager = new QNetworkAccessManager();
  QNetworkReply* reply = manager->post(QNetworkRequest(QUrl(url)), data);
  if (!reply) {
    error(tr("Network error (002)"));
    manager->deleteLater();
    return;
  }
  QString errors;
  int errorCount = 0;
  bool aborted = false;
  ZuMessageBox* wait = ZuMessageBox::showMessageNonBlocking(
      parent, tr("Please wait"),
      tr("Please wait while document form data is sent to") + QStringLiteral(":\n\n") + url,
      ZuMessageBox::Cancel, ZuMessageBox::Information);
  // Declared after the error text, the counter and the abort flag, and therefore destroyed before
  // them. As it is the context object of the lambdas below, their connections end before the
  // variables they refer to.
  QEventLoop loop;
  connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  connect(reply, &QNetworkReply::errorOccurred, &loop, [&](QNetworkReply::NetworkError) {
    ++errorCount;
    // Keeps the message short: with seven errors the first five are listed, the sixth adds the
    // dots and the seventh is just counted.
    if (errorCount <= 5)
      errors += reply->errorString() + QStringLiteral("\n");
    else if (errorCount == 6)
      errors += QStringLiteral("...\n");
  });
  // Closing the box, by its button or otherwise, means cancel while the reply runs. abort()
  // finishes the reply, which also ends the loop; if the reply is still unfinished afterwards, the
  // box is kept open.
  connect(wait, &ZuMessageBox::sClosing, &loop, [&](bool& p_preventClose) {
    if (reply->isRunning()) {
      aborted = true;
      reply->abort();
    }
    if (!reply->isFinished())
      p_preventClose = true;
  });
  // A reply that has already finished sends no further signal, and a quit() before exec() has no
  // effect, so entering the loop then would wait for good.
  if (!reply->isFinished())
    loop.exec();
  // The handler is taken off first, so that closing the box from here is not handled as a cancel
  // by the user.
  wait->disconnect(&loop);
  wait->close();
  wait->deleteLater();
  reply->deleteLater();
  manager->deleteLater();
  // Must come before the look at the errors: abort() reports an error too, and a cancel by the
  // user should end without a message.
  if (aborted)
    return;
  // Each recorded error adds at least a line break, so an empty text means none was recorded.
  if (errors.isEmpty())
    ZuMessageBox::showMessage(parent, tr("Information"),
                              tr("Document form data successfully sent."), ZuMessageBox::Ok,
                              ZuMessageBox::Information);
  else
    error(errors);
}

// Splits at semicolons and takes each part as "address" or "name <address>". For "Desk <x>; ;y"
// the blank middle part is dropped, leaving name "Desk" with address "x", and an entry with
// address "y" and no name.
QList<ZuPDFDocumentViewFormField::Recipient> ZuPDFDocumentViewFormField::parseRecipients(
    const QString& p_list) {
  QList<Recipient> recipients;
  for (const QString& part : p_list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString entry = part.trimmed();
    if (entry.isEmpty())
      continue;
    Recipient r;
    const int open = entry.indexOf(QLatin1Char('<'));
    if (open < 0) {
      r.address = entry;
    } else {
      r.name = entry.left(open).trimmed();
      const int close = entry.indexOf(QLatin1Char('>'), open + 1);
      // In "Desk <x>" the brackets are at 5 and 7, so 7 - 5 - 1 = 1 character is taken. Without a
      // closing bracket the length -1 takes all the rest.
      r.address = entry.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed();
    }
    recipients.append(r);
  }
  return recipients;
}

// Each value is an argument of its own, so spaces, quotes or line breaks in it need no escaping.
// Just the addresses are passed on, not the names; empty fields leave out their option too.
QStringList ZuPDFDocumentViewFormField::mailArguments(const QList<Recipient>& p_to,
                                                      const QList<Recipient>& p_cc,
                                                      const QList<Recipient>& p_bcc,
                                                      const QString& p_subject,
                                                      const QString& p_body,
                                                      const QString& p_attachmentPath) {
  // An address that starts with "-" would read as an option of the mail tool: it is left out.
  auto usable = [](const Recipient& r) {
    return !r.address.isEmpty() && !r.address.startsWith(QLatin1Char('-'));
  };
  // Comes first because it tells xdg-email that the options after it are in UTF-8.
  QStringList args{QStringLiteral("--utf8")};
  for (const Recipient& r : p_cc)
    if (usable(r))
      args << QStringLiteral("--cc") << r.address;
  for (const Recipient& r : p_bcc)
    if (usable(r))
      args << QStringLiteral("--bcc") << r.address;
  if (!p_subject.isEmpty())
    args << QStringLiteral("--subject") << p_subject;
  if (!p_body.isEmpty())
    args << QStringLiteral("--body") << p_body;
  if (!p_attachmentPath.isEmpty())
    args << QStringLiteral("--attach") << p_attachmentPath;
  for (const Recipient& r : p_to)
    if (usable(r))
      args << r.address;
  return args;
}

void ZuPDFDocumentViewFormField::mailForm(void* p_data,
                                          int p_length,
                                          FPDF_BOOL p_ui,
                                          FPDF_WIDESTRING p_to,
                                          FPDF_WIDESTRING p_subject,
                                          FPDF_WIDESTRING p_cc,
                                          FPDF_WIDESTRING p_bcc,
                                          FPDF_WIDESTRING p_message) {
  ZuPDFDocument* doc = document();
  if (!doc || !doc->handle() || !m_view)
    return;
  const ZuEngineLock locker;
  const ZuPDFLibrary::NestedLoopGuards guards;
  QWidget* parent = m_view->window();
  const QString to = fromWide(p_to);
  if (!askBeforeSending(parent, QStringLiteral("security/ask_before_send_form_doc_mail"),
                        tr("You are about to send the document's form data via email to:") +
                            QStringLiteral("\n\n") + to))
    return;
  const QString failed = tr("Sending an email with the document's form data has failed.");
  // The mail program reads the attachment after xdg-email returns: the folder stays until the
  // document closes.
  auto folder = std::make_shared<QTemporaryDir>();
  // An invalid folder gives an empty path, which the check before writing turns into the error
  // message.
  const QString path = folder->isValid()
                           ? QDir(folder->path()).filePath(m_view->titleText(false, false, false))
                           : QString();
  QByteArray content;
  if (p_data && p_length > 0) {
    content = QByteArray(static_cast<const char*>(p_data), p_length);
  } else {
    // Without form data from the caller, a copy of the whole document becomes the attachment. If
    // saving fails, content stays empty and is reported below.
    ZuPDFMemWriter writer;
    if (FPDF_SaveAsCopy(doc->handle(), &writer, 0))
      content = writer.data();
  }
  QFile file(path);
  // The order matters: the file is opened only when there is a path and something to write. A
  // short write counts as a failure.
  if (path.isEmpty() || content.isEmpty() || !file.open(QIODevice::WriteOnly) ||
      file.write(content) != content.size()) {
    ZuMessageBox::showMessage(
        parent, tr("Error"),
        failed + QStringLiteral("\n") + tr("Could not write temporary attachment file."),
        ZuMessageBox::Ok, ZuMessageBox::Error);
    return;
  }
  // Closing writes out what QFile still buffers, before another program opens the file by its
  // path.
  file.close();
  const QList<Recipient> toList = parseRecipients(to);
  // With p_ui set, a missing recipient is let through.
  if (!p_ui && toList.isEmpty()) {
    ZuMessageBox::showMessage(
        parent, tr("Error"), failed + QStringLiteral("\n") + tr("No primary recipients specified."),
        ZuMessageBox::Ok, ZuMessageBox::Error);
    return;
  }
  const QStringList args =
      mailArguments(toList, parseRecipients(fromWide(p_cc)), parseRecipients(fromWide(p_bcc)),
                    fromWide(p_subject), fromWide(p_message), QDir::toNativeSeparators(path));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A guarded pointer, since the box may be destroyed before the mail program ends.
  QPointer<ZuMessageBox> wait = ZuMessageBox::showMessageNonBlocking(
      parent, tr("Waiting"), tr("Waiting for email to be sent ..."), 0, ZuMessageBox::Information);
  // Captures by value because it can run long after this method returned. It must run exactly once
  // per call: override cursors are stacked, and each set needs one restore.
  const auto ended = [wait] {
    if (wait) {
      wait->close();
      wait->deleteLater();
    }
    QApplication::restoreOverrideCursor();
  };
  const MailRunner& runner = mailRunner();
  if (runner) {
    runner(QStringLiteral("xdg-email"), args);
    ended();
  } else if (!startMailProgram(QStringLiteral("xdg-email"), args, ended)) {
    // Nothing was started, so no signal will come to take down the box and the cursor.
    ended();
  }
  // Keeps the folder alive beyond this call. On the early returns above the last pointer goes, and
  // QTemporaryDir removes the folder with its file.
  m_mailFolders.append(folder);
}
