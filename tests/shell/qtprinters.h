/*
 * GoogleTest finds these overloads by argument-dependent lookup, so they must stay in the global
 * namespace beside Qt's types.
 */
#pragma once

#include <QString>
#include <QVariant>

#include <ostream>

// Readable Qt values in test failures.
inline void PrintTo(const QString& p_text, std::ostream* p_out) {
  *p_out << '"' << p_text.toStdString() << '"';
}

// A type without a string form shows only its name: a map prints as QVariantMap().
inline void PrintTo(const QVariant& p_value, std::ostream* p_out) {
  *p_out << p_value.typeName() << "(" << p_value.toString().toStdString() << ")";
}
