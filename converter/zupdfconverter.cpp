#include "zupdfconverter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <vector>

#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"
#include "services/zuoutputfile.h"
#include "services/zuownprograms.h"

namespace ZuPDFConverter {

namespace {

// Page images are drawn at this resolution.
constexpr double kImageDpi = 150.0;
// An image of the document larger than this is not decoded.
constexpr qint64 kMaxImagePixels = 100LL * 1000 * 1000;

const QStringList& imageSuffixes() {
  static const QStringList suffixes{"PNG", "JPEG", "JPG", "TIFF", "TIF", "BMP"};
  return suffixes;
}

const QStringList& officeImports() {
  static const QStringList formats{"DOCX", "RTF", "TXT"};
  return formats;
}

void reportProgress(int p_done, int p_total) {
  std::printf("Progress: %d of %d page(s) done.\n", p_done, p_total);
  std::fflush(stdout);
}

// The output path without its suffix: "/a/out.png" gives "/a/out".
QString basePath(const QString& p_path) {
  const QFileInfo info(p_path);
  const QString suffix = info.suffix();
  return suffix.isEmpty() ? p_path : p_path.left(p_path.size() - suffix.size() - 1);
}

// Writes p_path through a file of ours that takes its name once it is whole: the output folder
// may be one that another account writes, where any name may become a link meanwhile. With
// p_replace what the name holds is replaced (a link itself, never the file it leads to);
// without, a name that is taken fails.
bool writeOutput(const QString& p_path,
                 bool p_replace,
                 const std::function<bool(QIODevice* p_device)>& p_write) {
  ZuOutputFile output(p_path);
  QFile file;
  if (!output.isValid() ||
      !file.open(output.handle(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
    return false;
  }
  if (!p_write(&file) || !file.flush())
    return false;
  file.close();
  return output.commit(p_replace ? ZuOutputFile::Replace : ZuOutputFile::NewName);
}

bool writeFile(const QString& p_path, const QByteArray& p_bytes, bool p_replace = true) {
  return writeOutput(p_path, p_replace, [&](QIODevice* p_device) {
    return p_device->write(p_bytes) == p_bytes.size();
  });
}

bool writeImage(const QString& p_path,
                const QImage& p_image,
                const QByteArray& p_format,
                bool p_replace) {
  // JPEG has no alpha channel: transparent parts become white, as on paper.
  QImage image = p_image;
  if ((p_format == "jpeg" || p_format == "bmp") && image.hasAlphaChannel()) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    for (int y = 0; y < image.height(); ++y) {
      const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      QRgb* dst = reinterpret_cast<QRgb*>(flat.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const int a = qAlpha(src[x]);
        dst[x] = qRgb((qRed(src[x]) * a + 255 * (255 - a)) / 255,
                      (qGreen(src[x]) * a + 255 * (255 - a)) / 255,
                      (qBlue(src[x]) * a + 255 * (255 - a)) / 255);
      }
    }
    image = flat;
  }
  return writeOutput(p_path, p_replace, [&](QIODevice* p_device) {
    QImageWriter writer(p_device, p_format);
    return writer.write(image);
  });
}

QByteArray writerFormat(const QString& p_suffix) {
  const QString s = p_suffix.toLower();
  if (s == "jpg" || s == "jpeg")
    return "jpeg";
  if (s == "tif" || s == "tiff")
    return "tiff";
  return s.toLatin1();
}

// The text of every page, in page order.
bool readPageTexts(ZuPDFDocument& p_document, QStringList* p_texts, int p_progressTotal) {
  const int count = p_document.pageCount();
  for (int i = 0; i < count; ++i) {
    QSharedPointer<ZuPDFPage> page = p_document.page(i);
    if (!page || !page->isLoaded())
      return false;
    p_texts->append(page->plainText());
    reportProgress(i + 1, p_progressTotal);
  }
  return true;
}

QString htmlOf(const QStringList& p_pages) {
  QString html =
      QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n");
  for (int i = 0; i < p_pages.size(); ++i) {
    const QString style =
        i > 0 ? QStringLiteral(" style=\"page-break-before: always\"") : QString();
    const QStringList lines = p_pages.at(i).split(QLatin1Char('\n'));
    for (int j = 0; j < lines.size(); ++j)
      html += QStringLiteral("<p%1>%2</p>\n")
                  .arg(j == 0 ? style : QString(), lines.at(j).toHtmlEscaped());
  }
  return html + QStringLiteral("</body></html>\n");
}

// Whether a cell of this text would be read as a formula by a spreadsheet: it starts with one of
// the characters a formula starts with and is no plain number ("-4" stays a number).
bool startsFormula(const QString& p_cell) {
  if (p_cell.isEmpty() || !QStringLiteral("=+-@").contains(p_cell.at(0)))
    return false;
  bool number = false;
  p_cell.toDouble(&number);
  return !number;
}

// One cell a line. The spreadsheet reads every quoted cell as text (the import's "quoted field
// as text"): a document's line that would start a formula is quoted, so that it stays the text
// it is and never becomes a live formula; so is a line with a separator, a quote or a line
// break in it. Every other line is left unquoted, so that its numbers stay numbers.
QString csvOf(const QStringList& p_pages) {
  QString csv;
  for (const QString& page : p_pages) {
    for (const QString& line : page.split(QLatin1Char('\n'))) {
      QString cell = line;
      cell.remove(QLatin1Char('\r'));
      const bool quoted =
          startsFormula(cell) || cell.contains(QLatin1Char(',')) || cell.contains(QLatin1Char('"'));
      cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
      csv += quoted ? QLatin1Char('"') + cell + QStringLiteral("\"\n") : cell + QLatin1Char('\n');
    }
  }
  return csv;
}

// Runs LibreOffice on |p_source| into |p_outDir|, with its own profile under |p_work|. Its
// processes run in a process group of their own; a watchdog child ends that group and removes
// |p_work| when this program is killed before it is done (a cancelled conversion).
bool runOffice(const QString& p_program,
               const QStringList& p_arguments,
               const QString& p_work,
               QString* p_error) {
  std::vector<QByteArray> bytes;
  bytes.push_back(QFile::encodeName(p_program));
  for (const QString& a : p_arguments)
    bytes.push_back(a.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& b : bytes)
    argv.push_back(b.data());
  argv.push_back(nullptr);
  const QByteArray logPath = QFile::encodeName(p_work + QStringLiteral("/office.log"));
  const QByteArray workPath = QFile::encodeName(p_work);

  const pid_t office = fork();
  if (office < 0) {
    *p_error = QStringLiteral("cannot start LibreOffice");
    return false;
  }
  if (office == 0) {
    setpgid(0, 0);
    const int log = open(logPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (log >= 0) {
      dup2(log, 1);
      dup2(log, 2);
    }
    const int null = open("/dev/null", O_RDONLY);
    if (null >= 0)
      dup2(null, 0);
    execv(argv[0], argv.data());
    _exit(127);
  }
  setpgid(office, office);

  int pipeFds[2];
  pid_t watchdog = -1;
  if (pipe(pipeFds) == 0) {
    watchdog = fork();
    if (watchdog == 0) {
      close(pipeFds[1]);
      char done = 0;
      // EOF without the done mark: this program was ended while LibreOffice still ran.
      const ssize_t got = read(pipeFds[0], &done, 1);
      if (got == 1 && done == 'x')
        _exit(0);
      kill(-office, SIGKILL);
      const char* rm[] = {"/bin/rm", "-rf", "--", workPath.constData(), nullptr};
      execv(rm[0], const_cast<char* const*>(rm));
      _exit(0);
    }
    close(pipeFds[0]);
    if (watchdog < 0)
      close(pipeFds[1]);
  }

  int status = 0;
  while (waitpid(office, &status, 0) < 0 && errno == EINTR) {
  }
  // Helpers LibreOffice left in its group go with it.
  kill(-office, SIGKILL);
  if (watchdog > 0) {
    const char done = 'x';
    (void)!write(pipeFds[1], &done, 1);
    close(pipeFds[1]);
    waitpid(watchdog, nullptr, 0);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    QFile log(QString::fromLocal8Bit(logPath));
    QString text;
    if (log.open(QIODevice::ReadOnly))
      text = QString::fromLocal8Bit(log.readAll()).trimmed();
    *p_error = QStringLiteral("LibreOffice failed") + (text.isEmpty() ? QString() : ": " + text);
    return false;
  }
  return true;
}

// Converts |p_source| with LibreOffice to |p_target| in |p_format| ("docx:MS Word 2007 XML"
// and the like), replacing what |p_target| holds when |p_replace|; a Code.
int convertWithOffice(const QString& p_source,
                      const QString& p_inFilter,
                      const QString& p_format,
                      const QString& p_target,
                      QTemporaryDir& p_work,
                      QString* p_error,
                      bool p_replace) {
  const QString office = officeProgram();
  if (office.isEmpty()) {
    *p_error = QStringLiteral(
        "LibreOffice is not installed: this conversion needs the packages "
        "libreoffice-writer-nogui (DOCX, RTF, TXT) and libreoffice-calc-nogui (XLS)");
    return ConversionError;
  }
  const QString outDir = p_work.filePath(QStringLiteral("out"));
  QDir().mkpath(outDir);
  const QString suffix = p_format.section(QLatin1Char(':'), 0, 0);
  const QString produced = outDir + QLatin1Char('/') + QFileInfo(p_source).completeBaseName() +
                           QLatin1Char('.') + suffix;
  const auto attempt = [&](const QString& p_profile, QString* p_message) {
    QStringList arguments{QStringLiteral("-env:UserInstallation=") +
                              QUrl::fromLocalFile(p_work.filePath(p_profile)).toString(),
                          QStringLiteral("--headless"),
                          QStringLiteral("--norestore"),
                          QStringLiteral("--nologo"),
                          QStringLiteral("--nodefault"),
                          QStringLiteral("--nolockcheck")};
    if (!p_inFilter.isEmpty())
      arguments << QStringLiteral("--infilter=") + p_inFilter;
    arguments << QStringLiteral("--convert-to") << p_format << QStringLiteral("--outdir") << outDir
              << p_source;
    return runOffice(office, arguments, p_work.path(), p_message);
  };
  // Every conversion starts LibreOffice with a profile of its own, made by that start. Such a
  // first start now and then ends before it converts anything (an exception while the new
  // profile is set up, seen on freshly installed systems); one more start with another new
  // profile converts. A second failure is the conversion's, with both messages.
  QString firstFailure;
  if (!attempt(QStringLiteral("profile"), &firstFailure)) {
    // A start that wrote something failed while converting: that is no early end.
    if (QFileInfo::exists(produced)) {
      *p_error = firstFailure;
      return ConversionError;
    }
    QString secondFailure;
    if (!attempt(QStringLiteral("profile-again"), &secondFailure)) {
      *p_error =
          firstFailure + QStringLiteral("\nTried again with a new profile: ") + secondFailure;
      return ConversionError;
    }
    fprintf(stderr, "ZuPDFConverter: %s\nTried again with a new profile: converted\n",
            qPrintable(firstFailure));
  }
  QFile result(produced);
  if (!result.open(QIODevice::ReadOnly)) {
    *p_error = QStringLiteral("LibreOffice wrote no output");
    return ConversionError;
  }
  if (!writeFile(p_target, result.readAll(), p_replace)) {
    *p_error = QStringLiteral("cannot write ") + p_target;
    return OutputNotCreated;
  }
  return Success;
}

int exportPDF(const Request& p_request, QString* p_error) {
  ZuPDFDocument document(p_request.input, QString());
  if (document.status() != ZuPDFDocument::Loaded) {
    *p_error = QStringLiteral("cannot open ") + p_request.input;
    return InputNotOpened;
  }
  const int pages = document.pageCount();
  const QString format = p_request.outFormat;

  if (imageSuffixes().contains(format)) {
    const QByteArray writer = writerFormat(format);
    if (!QImageWriter::supportedImageFormats().contains(writer)) {
      *p_error = QStringLiteral("this system cannot write ") + format +
                 QStringLiteral(" images (package qt5-image-formats-plugins)");
      return ConversionError;
    }
    const QString base = basePath(p_request.output);
    const QString suffix = QFileInfo(p_request.output).suffix();
    for (int i = 0; i < pages; ++i) {
      QSharedPointer<ZuPDFPage> page = document.page(i);
      if (!page || !page->isLoaded()) {
        *p_error = QStringLiteral("page %1 does not load").arg(i + 1);
        return ConversionError;
      }
      const QString prefix = base + QStringLiteral("_p") + QString::number(i + 1);
      if (p_request.extractImages) {
        const QList<QImage> images = page->images(kMaxImagePixels);
        for (int k = 0; k < images.size(); ++k) {
          const QString path =
              prefix + QStringLiteral("_i") + QString::number(k + 1) + QLatin1Char('.') + suffix;
          if (!p_request.overwrite && QFileInfo::exists(path))
            continue;
          if (!writeImage(path, images.at(k), writer, p_request.overwrite)) {
            *p_error = QStringLiteral("cannot write ") + path;
            return OutputNotCreated;
          }
        }
      } else {
        const QString path = prefix + QLatin1Char('.') + suffix;
        if (p_request.overwrite || !QFileInfo::exists(path)) {
          QImage image = page->render(kImageDpi / 72.0, 0, nullptr, true, false, false);
          if (image.isNull()) {
            *p_error = QStringLiteral("page %1 does not render").arg(i + 1);
            return ConversionError;
          }
          if (!writeImage(path, image, writer, p_request.overwrite)) {
            *p_error = QStringLiteral("cannot write ") + path;
            return OutputNotCreated;
          }
        }
      }
      page.reset();
      document.unloadPage(i);
      reportProgress(i + 1, pages);
    }
    return Success;
  }

  if (!p_request.overwrite && QFileInfo::exists(p_request.output)) {
    *p_error = p_request.output + QStringLiteral(" exists");
    return OutputNotCreated;
  }
  QStringList texts;
  if (!readPageTexts(document, &texts, pages)) {
    *p_error = QStringLiteral("a page does not load");
    return ConversionError;
  }
  if (format == QLatin1String("TXT")) {
    // Pages are separated by a form feed, as text tools expect.
    if (!writeFile(p_request.output, texts.join(QLatin1Char('\f')).toUtf8(), p_request.overwrite)) {
      *p_error = QStringLiteral("cannot write ") + p_request.output;
      return OutputNotCreated;
    }
    return Success;
  }
  QTemporaryDir work(QDir::tempPath() + QStringLiteral("/ZuPDFConverter-XXXXXX"));
  if (!work.isValid()) {
    *p_error = QStringLiteral("no temporary folder");
    return ConversionError;
  }
  const QString name = QFileInfo(p_request.output).completeBaseName();
  if (format == QLatin1String("XLS")) {
    const QString csv = work.filePath(name + QStringLiteral(".csv"));
    if (!writeFile(csv, csvOf(texts).toUtf8()))
      return ConversionError;
    // Comma, double quote, UTF-8, from line 1, standard columns, the system's language, quoted
    // cells as text, no special numbers; and (read since LibreOffice 7.3) no formulas at all.
    return convertWithOffice(
        csv, QStringLiteral("CSV:44,34,76,1,,0,true,false,false,false,false,-1,false"),
        QStringLiteral("xls:MS Excel 97"), p_request.output, work, p_error, p_request.overwrite);
  }
  const QString html = work.filePath(name + QStringLiteral(".html"));
  if (!writeFile(html, htmlOf(texts).toUtf8()))
    return ConversionError;
  const QString filter = format == QLatin1String("DOCX") ? QStringLiteral("docx:MS Word 2007 XML")
                                                         : QStringLiteral("rtf:Rich Text Format");
  return convertWithOffice(html, QStringLiteral("HTML (StarWriter)"), filter, p_request.output,
                           work, p_error, p_request.overwrite);
}

int importToPDF(const Request& p_request, QString* p_error) {
  QFile source(p_request.input);
  if (!source.open(QIODevice::ReadOnly)) {
    *p_error = QStringLiteral("cannot open ") + p_request.input;
    return InputNotOpened;
  }
  // LibreOffice reads whatever it recognises, whatever the name says: a text file named .docx
  // came out as its text. A Word file is a zip package, an RTF file starts with its group.
  const QByteArray head = source.read(5);
  source.close();
  if ((p_request.inFormat == QLatin1String("DOCX") && !head.startsWith("PK\x03\x04")) ||
      (p_request.inFormat == QLatin1String("RTF") && !head.startsWith("{\\rtf"))) {
    *p_error = p_request.input + QStringLiteral(" is not a ") + p_request.inFormat +
               QStringLiteral(" document");
    return ConversionError;
  }
  QTemporaryDir work(QDir::tempPath() + QStringLiteral("/ZuPDFConverter-XXXXXX"));
  if (!work.isValid()) {
    *p_error = QStringLiteral("no temporary folder");
    return ConversionError;
  }
  // LibreOffice names its output after the input; a copy with a plain name keeps odd
  // characters of the user's file name out of its command line.
  const QString copy = work.filePath(QStringLiteral("input.") + p_request.inFormat.toLower());
  if (!QFile::copy(p_request.input, copy)) {
    *p_error = QStringLiteral("cannot read ") + p_request.input;
    return InputNotOpened;
  }
  reportProgress(0, 1);
  const QString filter = p_request.inFormat == QLatin1String("TXT")
                             ? QStringLiteral("Text (encoded):UTF8")
                             : QString();
  // The caller has asked whether an existing output may be replaced.
  const int code = convertWithOffice(copy, filter, QStringLiteral("pdf:writer_pdf_Export"),
                                     p_request.output, work, p_error, true);
  if (code == Success)
    reportProgress(1, 1);
  return code;
}

}  // namespace

QString officeProgram() {
  // An absolute path only: a relative one would name a program of the working folder.
  const QString given = qEnvironmentVariable("ZU_SOFFICE");
  if (!given.isEmpty())
    return given.startsWith(QLatin1Char('/')) && QFileInfo(given).isExecutable() ? given
                                                                                 : QString();
  return ZuOwnPrograms::findSystem(QStringLiteral("soffice"));
}

bool parseArguments(const QStringList& p_arguments, Request* p_request, QString* p_error) {
  QStringList files;
  for (const QString& a : p_arguments) {
    if (a.startsWith(QLatin1String("--in-fmt=")))
      p_request->inFormat = a.mid(9).toUpper();
    else if (a.startsWith(QLatin1String("--out-fmt=")))
      p_request->outFormat = a.mid(10).toUpper();
    else if (a == QLatin1String("--overwrite"))
      p_request->overwrite = true;
    else if (a == QLatin1String("--extract-images"))
      p_request->extractImages = true;
    else if (a.startsWith(QLatin1String("--"))) {
      *p_error = QStringLiteral("unknown option ") + a;
      return false;
    } else
      files << a;
  }
  if (files.size() != 2) {
    *p_error = QStringLiteral("an input and an output file are needed");
    return false;
  }
  p_request->input = files.at(0);
  p_request->output = files.at(1);
  const bool exportForm =
      p_request->inFormat == QLatin1String("PDF") &&
      (QStringList{"DOCX", "RTF", "TXT", "XLS"}.contains(p_request->outFormat) ||
       imageSuffixes().contains(p_request->outFormat));
  const bool importForm =
      p_request->outFormat == QLatin1String("PDF") && officeImports().contains(p_request->inFormat);
  if (!exportForm && !importForm) {
    *p_error =
        QStringLiteral("cannot convert %1 to %2").arg(p_request->inFormat, p_request->outFormat);
    return false;
  }
  if (p_request->extractImages && !imageSuffixes().contains(p_request->outFormat)) {
    *p_error = QStringLiteral("--extract-images needs an image format");
    return false;
  }
  return true;
}

int run(const Request& p_request, QString* p_error) {
  if (p_request.inFormat == QLatin1String("PDF"))
    return exportPDF(p_request, p_error);
  return importToPDF(p_request, p_error);
}

}  // namespace ZuPDFConverter
