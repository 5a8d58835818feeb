/*
 * Runs the qpdf program on a saved PDF, turns its JSON dump into one comparable state per page,
 * and renders the first difference of two states as text. ReadAnnotations() hands the object table
 * to a Reader, whose read() walks the page tree, names pages and annotations, and then writes out
 * the dictionaries. The naming has to be finished before the writing starts, because resolve()
 * puts a name in place of a reference only when it finds the number in the two maps. Difference()
 * works on the finished states alone.
 */
#include "tests/commands/undocmds/annotation_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

namespace undotest {

namespace {

// Matches generation 0: "12 0 R" captures 12, while "12 1 R" stays a plain string. Text can't be
// mistaken for a reference, since version 2 of qpdf's JSON writes strings with a "u:" or "b:"
// prefix.
const QRegularExpression kReference(QStringLiteral("^(\\d+) 0 R$"));

// Good for one read(): the name maps are added to and not cleared.
class Reader {
 public:
  explicit Reader(const QJsonObject& p_objects) : m_objects(p_objects) {}

  // A stream comes back as an object with its dictionary and data, so both take part in the
  // comparison. An unknown number gives an undefined value.
  QJsonValue object(int p_number) const {
    const QJsonObject entry =
        m_objects.value(QStringLiteral("obj:%1 0 R").arg(p_number)).toObject();
    if (entry.contains(QStringLiteral("stream")))
      return entry.value(QStringLiteral("stream"));
    return entry.value(QStringLiteral("value"));
  }
  // -1 for whatever isn't a reference; toString() is empty for arrays, objects and numbers and
  // then doesn't match.
  static int referenced(const QJsonValue& p_value) {
    const QRegularExpressionMatch match = kReference.match(p_value.toString());
    return match.hasMatch() ? match.captured(1).toInt() : -1;
  }
  // Follows one reference, not a chain.
  QJsonValue deref(const QJsonValue& p_value) const {
    const int number = referenced(p_value);
    return number < 0 ? p_value : object(number);
  }

  // "/Subtype" of "/Square" and an id of 3 give "Square:3"; without a numeric id it is "Square:?".
  QString annotationName(const QJsonObject& p_dictionary) const {
    const QJsonObject marks =
        deref(p_dictionary.value(QStringLiteral("/XXZUPDF_Marks"))).toObject();
    const QJsonObject annot = deref(marks.value(QStringLiteral("/XXZUPDF_Annot"))).toObject();
    const QJsonValue id = deref(annot.value(QStringLiteral("/AnnotId")));
    return deref(p_dictionary.value(QStringLiteral("/Subtype"))).toString().mid(1) +
           QLatin1Char(':') + (id.isDouble() ? QString::number(id.toInt()) : QStringLiteral("?"));
  }

  // The value with every reference written in place; references to annotations and pages
  // become their names, so that renumbered objects compare equal.
  QJsonValue resolve(const QJsonValue& p_value, QSet<int>& p_open) const {
    const int number = referenced(p_value);
    if (number >= 0) {
      // Asked before the object is opened, so a link from one annotation to another becomes
      // "annot:Text:4" and not a second copy of that dictionary.
      if (m_annotationNames.contains(number))
        return QStringLiteral("annot:") + m_annotationNames.value(number);
      if (m_pageNumbers.contains(number))
        return QStringLiteral("page:%1").arg(m_pageNumbers.value(number));
      // p_open holds the objects being written on the way down to here. Meeting one again is a
      // cycle, which would recurse without end.
      if (p_open.contains(number))
        return QStringLiteral("loop");
      p_open.insert(number);
      const QJsonValue resolved = resolve(object(number), p_open);
      // Taken out again so that an object used twice side by side is written both times.
      p_open.remove(number);
      return resolved;
    }
    if (p_value.isArray()) {
      QJsonArray array;
      for (const QJsonValue& item : p_value.toArray())
        array.append(resolve(item, p_open));
      return array;
    }
    if (p_value.isObject()) {
      QJsonObject result;
      const QJsonObject object = p_value.toObject();
      for (auto it = object.begin(); it != object.end(); ++it)
        result.insert(it.key(), resolve(it.value(), p_open));
      return result;
    }
    return p_value;
  }

  // Depth first in Kids order, so a page's place in p_pages is its page index. p_seen ends cycles
  // in the tree and keeps a repeated node from counting twice.
  void collectPages(const QJsonValue& p_node, QList<int>& p_pages, QSet<int>& p_seen) const {
    const int number = referenced(p_node);
    if (number < 0 || p_seen.contains(number))
      return;
    p_seen.insert(number);
    const QJsonObject dictionary = object(number).toObject();
    if (dictionary.value(QStringLiteral("/Type")).toString() == QLatin1String("/Page")) {
      p_pages.append(number);
      return;
    }
    for (const QJsonValue& kid : deref(dictionary.value(QStringLiteral("/Kids"))).toArray())
      collectPages(kid, p_pages, p_seen);
  }

  DocumentAnnotations read(const QJsonValue& p_root) {
    const QJsonObject catalog = deref(p_root).toObject();
    QList<int> pages;
    QSet<int> seen;
    collectPages(catalog.value(QStringLiteral("/Pages")), pages, seen);
    for (int i = 0; i < pages.size(); ++i)
      m_pageNumbers.insert(pages[i], i);
    // Names are gathered for all pages first, as an annotation may refer to one that comes later.
    QVector<QList<int>> annots(pages.size());
    for (int i = 0; i < pages.size(); ++i) {
      const QJsonObject page = object(pages[i]).toObject();
      for (const QJsonValue& entry : deref(page.value(QStringLiteral("/Annots"))).toArray()) {
        const int number = referenced(entry);
        if (number < 0)
          continue;
        annots[i].append(number);
        m_annotationNames.insert(number, annotationName(object(number).toObject()));
      }
    }
    DocumentAnnotations result(pages.size());
    for (int i = 0; i < pages.size(); ++i) {
      for (int number : annots[i]) {
        const QString name = m_annotationNames.value(number);
        QSet<int> open{number};
        result[i].order.append(name);
        // Passes the dictionary, not the reference, which resolve() would turn into the bare name.
        result[i].byName.insert(name, resolve(object(number), open));
      }
    }
    return result;
  }

 private:
  QJsonObject m_objects;
  // Object number to name, filled by read() and looked up by resolve().
  QMap<int, QString> m_annotationNames;
  QMap<int, int> m_pageNumbers;
};

}  // namespace

DocumentAnnotations ReadAnnotations(const QString& p_path) {
  QProcess qpdf;
  // Inline stream data brings the content of the appearance streams into the dump.
  qpdf.start(QStringLiteral("qpdf"),
             {QStringLiteral("--json=2"), QStringLiteral("--json-stream-data=inline"),
              QStringLiteral("--json-key=qpdf"), p_path});
  // Also false when qpdf can't be started.
  if (!qpdf.waitForFinished(60000))
    return {};
  const QJsonObject json = QJsonDocument::fromJson(qpdf.readAllStandardOutput()).object();
  const QJsonArray parts = json.value(QStringLiteral("qpdf")).toArray();
  // Output that isn't JSON parses to an empty object and ends here too; the objects are the second
  // element.
  if (parts.size() < 2)
    return {};
  const QJsonObject objects = parts.at(1).toObject();
  const QJsonObject trailer =
      objects.value(QStringLiteral("trailer")).toObject().value(QStringLiteral("value")).toObject();
  Reader reader(objects);
  return reader.read(trailer.value(QStringLiteral("/Root")));
}

QString Difference(const DocumentAnnotations& p_expected, const DocumentAnnotations& p_actual) {
  if (p_expected.size() != p_actual.size())
    return QStringLiteral("page count %1 instead of %2")
        .arg(p_actual.size())
        .arg(p_expected.size());
  for (int i = 0; i < p_expected.size(); ++i) {
    if (p_expected[i].order != p_actual[i].order)
      return QStringLiteral("page %1: Annots [%2] instead of [%3]")
          .arg(i)
          .arg(p_actual[i].order.join(QLatin1Char(' ')),
               p_expected[i].order.join(QLatin1Char(' ')));
    // The keys of p_expected are enough: read() fills order and byName with the same names, and
    // the orders are equal by now.
    for (auto it = p_expected[i].byName.begin(); it != p_expected[i].byName.end(); ++it) {
      const QJsonValue actual = p_actual[i].byName.value(it.key());
      if (actual != it.value()) {
        // The array is there because QJsonDocument takes an array or an object at the top, not a
        // bare value.
        const auto text = [](const QJsonValue& p_value) {
          return QString::fromUtf8(
              QJsonDocument(QJsonArray{p_value}).toJson(QJsonDocument::Compact));
        };
        // The texts go into one arg() call, so a "%1" inside them isn't taken for a place marker.
        return QStringLiteral("page %1, %2:\n expected %3\n actual   %4")
            .arg(i)
            .arg(it.key(), text(it.value()), text(actual));
      }
    }
  }
  return QString();
}

}  // namespace undotest
