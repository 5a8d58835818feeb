/*
 * Keeps a list of named watermark templates, built-in ones made in code and user ones read from a
 * file, and turns them into watermark documents on request. A template is held as serialized
 * bytes, so a document is decoded anew for each request, and changing it does not touch the list.
 * Adding and deleting work on the list in memory and set a pair of flags; the file is written by
 * saveIfModified, which the destructor also calls. Names are the lookup key, so adding and loading
 * refuse a user name that is already present.
 */
#include "templates/zupdfwatermarktemplate.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include "templates/zutemplatefile.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftlibrary.h"
#include "text/zutextblock.h"
#include "text/zutextcharformat.h"
#include "text/zutextdocument.h"

using WatermarkTextDocument = ZuPDFDocumentPrivateData::WatermarkTextDocument;

namespace {
// The smallest record of the file: two empty lengths.
constexpr qint64 kMinRecordBytes = 8;
}  // namespace

// The built-in templates must come first: loading skips names already in the list, so on a clash
// the built-in one stays.
ZuPDFWatermarkTemplateManager::ZuPDFWatermarkTemplateManager(const QString& p_filePath)
    : m_filePath(p_filePath) {
  createBuiltInTemplates();
  if (!m_filePath.isEmpty() && QFileInfo::exists(m_filePath))
    loadUserTemplates();
}

ZuPDFWatermarkTemplateManager::~ZuPDFWatermarkTemplateManager() {
  saveIfModified();
}

// The stream version and the two flags passed to write must match those in deserialize, or stored
// templates can no longer be read.
QByteArray ZuPDFWatermarkTemplateManager::serialize(const WatermarkTextDocument& p_document) {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(kZuTemplateFileStreamVersion);
  p_document.write(stream, true, false);
  return bytes;
}

// Succeeds only if the document accepts the bytes and the stream did not run out or fail on the
// way. Empty data counts as failure.
bool ZuPDFWatermarkTemplateManager::deserialize(const QByteArray& p_data,
                                                WatermarkTextDocument* p_document) {
  if (p_data.isEmpty() || !p_document)
    return false;
  QBuffer buffer;
  buffer.setData(p_data);
  buffer.open(QIODevice::ReadOnly);
  QDataStream stream(&buffer);
  stream.setVersion(kZuTemplateFileStreamVersion);
  return p_document->read(stream, true, false) && stream.status() == QDataStream::Ok;
}

// Without the font library, its cache or a usable face it adds nothing, and the list then starts
// with user templates only.
void ZuPDFWatermarkTemplateManager::createBuiltInTemplates() {
  ZuFTLibrary* library = ZuFTLibrary::instance();
  ZuFTFontDatabase* database = library ? library->database() : nullptr;
  if (!database || !library->cache())
    return;
  const ZuFTFontDBFace* dbFace = database->faceByFamily(QStringLiteral("Arial"), 1);
  if (!dbFace)
    dbFace = database->faceById(5);
  if (!dbFace)
    return;
  ZuFTFace* face = library->face(dbFace, true);
  if (!face)
    return;
  // The last value is alpha: 96 of 255 makes the text about 38 percent opaque.
  const QColor color(255, 128, 64, 96);
  const QString words[] = {tr("confidential"), tr("Draft"), tr("Original")};
  for (const QString& word : words) {
    ZuTextDocument text;
    text.setSizeMode(1);
    text.setPlainText(word);
    ZuTextCharFormat charFormat = text.defaultCharFormat();
    charFormat.setFontFace(face);
    charFormat.setSize(50.0);
    charFormat.setColor(color);
    text.setCharFormatForAll(charFormat);
    ZuTextBlockFormat blockFormat;
    blockFormat.setAlignment(1);
    text.setBlockFormatForAll(blockFormat);
    text.layout(true);
    // Measured after the layout and widened by one: a text of 280 by 58 gives a frame and content
    // of 281 by 58.
    const QSizeF size = text.sizePt() + QSizeF(1.0, 0.0);
    WatermarkTextDocument watermark;
    watermark.setAnchor(ZuPDFDocumentPrivateData::Center);
    watermark.setRotation(45.0);
    watermark.setContent(text.toByteArray(true));
    watermark.setFrameSize(size);
    watermark.setContentSize(size);
    m_templates.append({word, serialize(watermark), ZuTemplateKind::BuiltIn});
  }
}

void ZuPDFWatermarkTemplateManager::loadUserTemplates() {
  QFile file(m_filePath);
  if (!file.open(QIODevice::ReadOnly))
    return;
  QDataStream stream(&file);
  stream.setVersion(kZuTemplateFileStreamVersion);
  qint32 count = 0;
  // The count takes 4 bytes. In a file of 44 bytes 40 are left, room for 5 records of at least 8,
  // so a count of 6 is refused before any record is read.
  stream >> count;
  // Every length is checked against what the file has left, so a damaged count or length
  // ends the reading instead of reading past the end; the records read whole are kept.
  bool ok = stream.status() == QDataStream::Ok && count >= 0 &&
            count <= zuTemplateBytesLeft(stream) / kMinRecordBytes;
  QList<Template> read;
  for (qint32 i = 0; ok && i < count; ++i) {
    QByteArray name, data;
    ok = zuReadTemplateBytes(stream, &name) && zuReadTemplateBytes(stream, &data);
    if (!ok)
      break;
    // Decoded only as a test and then dropped; the raw bytes are what is kept. A record that does
    // not decode ends the loop through ok, and later records are not read.
    WatermarkTextDocument probe;
    if (!deserialize(data, &probe)) {
      ok = false;
      continue;
    }
    read.append({QString::fromUtf8(name), data, ZuTemplateKind::User});
  }
  // Bytes after the last counted record also mark the file as damaged, though the records read are
  // kept.
  if (ok && !stream.atEnd())
    ok = false;
  // Closed before the file is set aside, since Windows may refuse to move an open file.
  file.close();
  for (const Template& entry : read)
    if (!containsTemplate(entry.name))
      m_templates.append(entry);
  if (ok)
    return;
  const QString aside = zuSetDamagedTemplateFileAside(m_filePath);
  m_loadProblem = aside.isEmpty() ? tr("The watermark templates file \"%1\" is damaged; only the "
                                       "%n complete template(s) at its start "
                                       "were loaded.",
                                       nullptr, read.size())
                                        .arg(QDir::toNativeSeparators(m_filePath))
                                  : tr("The watermark templates file \"%1\" is damaged; it was set "
                                       "aside as \"%2\" and only the %n "
                                       "complete template(s) at its start were loaded.",
                                       nullptr, read.size())
                                        .arg(QDir::toNativeSeparators(m_filePath),
                                             QDir::toNativeSeparators(aside));
  qWarning("[ZuPDFWatermarkTemplateManager::loadUserTemplates] %s", qPrintable(m_loadProblem));
  // The file is gone from its place: what could be read is written anew at shut-down.
  if (!read.isEmpty() && !aside.isEmpty()) {
    // If the file could not be set aside, the flags stay untouched, so loading alone does not
    // cause it to be overwritten.
    m_modified = true;
    m_saved = false;
  }
}

// Returns true also when there is nothing to write. After a failed write m_saved stays false, so
// the next call tries again.
bool ZuPDFWatermarkTemplateManager::saveIfModified() {
  if (!m_modified || m_saved)
    return true;
  if (!saveUserTemplates())
    return false;
  m_saved = true;
  return true;
}

bool ZuPDFWatermarkTemplateManager::saveUserTemplates() {
  return zuWriteTemplateFile(m_filePath, [this](QDataStream& p_stream) {
    // Counted in a pass of its own because the count precedes the records. It must equal the
    // number written below, as loading treats a surplus or a shortfall as damage.
    qint32 count = 0;
    for (const Template& entry : m_templates)
      count += entry.kind == ZuTemplateKind::User ? 1 : 0;
    p_stream << count;
    for (const Template& entry : m_templates) {
      if (entry.kind != ZuTemplateKind::User)
        continue;
      zuWriteTemplateBytes(p_stream, entry.name.toUtf8());
      zuWriteTemplateBytes(p_stream, entry.data);
    }
  });
}

// Looks at both kinds and compares exactly, so "Draft" and "draft" are different names.
bool ZuPDFWatermarkTemplateManager::containsTemplate(const QString& p_name) const {
  for (const Template& entry : m_templates)
    if (entry.name == p_name)
      return true;
  return false;
}

bool ZuPDFWatermarkTemplateManager::isUserTemplate(const QString& p_name) const {
  for (const Template& entry : m_templates)
    if (entry.kind == ZuTemplateKind::User && entry.name == p_name)
      return true;
  return false;
}

// Stores a serialized snapshot, so later changes to p_document do not reach the template. A null
// document, an empty name or a taken name is refused and leaves the flags alone.
bool ZuPDFWatermarkTemplateManager::addUserTemplate(const QString& p_name,
                                                    const WatermarkTextDocument* p_document) {
  if (!p_document || p_name.isEmpty() || containsTemplate(p_name))
    return false;
  m_templates.append({p_name, serialize(*p_document), ZuTemplateKind::User});
  m_modified = true;
  m_saved = false;
  return true;
}

// A built-in template is never removed; its name gives false, as an unknown one does.
bool ZuPDFWatermarkTemplateManager::deleteUserTemplate(const QString& p_name) {
  for (int i = m_templates.size() - 1; i >= 0; --i) {
    if (m_templates[i].kind == ZuTemplateKind::User && m_templates[i].name == p_name) {
      m_templates.removeAt(i);
      m_modified = true;
      m_saved = false;
      return true;
    }
  }
  return false;
}

void ZuPDFWatermarkTemplateManager::deleteAllUserTemplates() {
  // Runs backwards so that a removal does not shift entries still to be visited. The flags change
  // only if something was removed.
  for (int i = m_templates.size() - 1; i >= 0; --i) {
    if (m_templates[i].kind == ZuTemplateKind::User) {
      m_templates.removeAt(i);
      m_modified = true;
      m_saved = false;
    }
  }
}

// The caller owns the returned document. The result is null for an unknown name or when the stored
// bytes do not decode.
WatermarkTextDocument* ZuPDFWatermarkTemplateManager::createWatermarkDocument(
    const QString& p_name) const {
  for (const Template& entry : m_templates) {
    if (entry.name != p_name)
      continue;
    auto document = std::make_unique<WatermarkTextDocument>();
    if (!deserialize(entry.data, document.get()))
      return nullptr;
    return document.release();
  }
  return nullptr;
}
