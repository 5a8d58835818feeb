// The annotations of a saved PDF, as qpdf reads them: per page, the order of the Annots array
// and every annotation's dictionary with the objects it refers to written in place, each
// annotation named by its subtype and id marking, never by object number.

#pragma once

#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace undotest {

struct PageAnnotations {
  QStringList order;                 // "Square:3", "Popup:4", … in Annots order
  QMap<QString, QJsonValue> byName;  // the resolved dictionaries
  bool operator==(const PageAnnotations& p_other) const {
    return order == p_other.order && byName == p_other.byName;
  }
};

using DocumentAnnotations = QVector<PageAnnotations>;

// Empty when qpdf can't read the file.
DocumentAnnotations ReadAnnotations(const QString& p_path);

// The first difference of two states as text, empty when they are equal.
QString Difference(const DocumentAnnotations& p_expected, const DocumentAnnotations& p_actual);

}  // namespace undotest
