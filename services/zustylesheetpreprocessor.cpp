/*
 * Expands a style sheet in two passes: the first splices in included files recursively, the second
 * collects the variable definitions and then replaces the references. Included files are expanded
 * with variables switched off, so their definition lines travel up as text and the outermost call
 * applies one common list to everything.
 */
#include "services/zustylesheetpreprocessor.h"

#include <QFile>
#include <QList>
#include <QPair>
#include <QStringList>

#include <algorithm>

namespace {

const QLatin1String kIncludeKeyword("#include");

// The quoted path of an include line, or a null text when the line is malformed.
QString includePath(const QString& p_trimmedLine) {
  // State 0 demands a blank right after the keyword, state 1 skips blanks up to the opening quote,
  // and state 2 collects up to the closing one. Anything behind that is ignored.
  int state = 0;
  QString path;
  for (int i = kIncludeKeyword.size(); i < p_trimmedLine.size(); ++i) {
    const QChar c = p_trimmedLine.at(i);
    if (state == 0) {
      if (c != QLatin1Char(' '))
        return QString();
      state = 1;
    } else if (state == 1) {
      if (c == QLatin1Char('"'))
        state = 2;
      else if (c != QLatin1Char(' '))
        return QString();
    } else {
      if (c == QLatin1Char('"'))
        return path.isNull() ? QStringLiteral("") : path;
      path.append(c);
    }
  }
  return QString();
}

// Digits are allowed except at the start: "a1" is a name, "1a" is not.
bool isNameChar(QChar p_c, bool p_first) {
  const ushort u = p_c.unicode();
  if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == '-')
    return true;
  return !p_first && u >= '0' && u <= '9';
}

// Reads a definition line; false when it is invalid.
bool parseDefinition(const QString& p_trimmedLine, QString* p_name, QString* p_value) {
  // "@accent= red ; rest" gives the name "accent" and the value "red". A blank before "=" makes
  // the line invalid, since a blank is no name character.
  int state = 0;
  for (int i = 0; i < p_trimmedLine.size(); ++i) {
    const QChar c = p_trimmedLine.at(i);
    if (state == 0) {
      if (c != QLatin1Char('@'))
        return false;
      state = 1;
    } else if (state == 1) {
      if (c == QLatin1Char('='))
        state = 2;
      else if (isNameChar(c, p_name->isEmpty()))
        p_name->append(c);
      else
        return false;
    } else {
      if (c == QLatin1Char(';'))
        break;
      p_value->append(c);
    }
  }
  *p_value = p_value->trimmed();
  return true;
}

}  // namespace

QString ZuStyleSheetPreprocessor::process(const QString& p_filePath,
                                          bool p_resolveIncludes,
                                          bool p_resolveVariables) const {
  QStringList openFiles;
  return processFile(p_filePath, p_resolveIncludes, p_resolveVariables, &openFiles);
}

QString ZuStyleSheetPreprocessor::processFile(const QString& p_filePath,
                                              bool p_resolveIncludes,
                                              bool p_resolveVariables,
                                              QStringList* p_openFiles) const {
  // The list holds the chain of files now being expanded, compared by path text, so a file that
  // includes itself, directly or through others, adds nothing the second time.
  if (p_openFiles->contains(p_filePath))
    return QString();
  QFile file(p_filePath);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return QString();
  const QString text = QString::fromUtf8(file.readAll());
  file.close();
  p_openFiles->append(p_filePath);

  QString included;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const QString trimmed = line.trimmed();
    if (p_resolveIncludes && trimmed.startsWith(kIncludeKeyword, Qt::CaseInsensitive)) {
      // The path is used as written, not relative to the including file. A malformed include line
      // is dropped.
      const QString path = includePath(trimmed);
      if (!path.isNull())
        included += processFile(path, true, false, p_openFiles) + QLatin1Char('\n');
      continue;
    }
    included += line + QLatin1Char('\n');
  }
  // Taken off once its includes are done, so the same file may be included again side by side.
  p_openFiles->removeLast();

  // Definitions in the order they are first made; a later definition replaces the value.
  QList<QPair<QString, QString>> variables;
  QString result;
  for (const QString& line : included.split(QLatin1Char('\n'))) {
    const QString trimmed = line.trimmed();
    // Lines starting with "@" are left out of the result whether or not they parse, so a line that
    // must survive cannot begin with a reference.
    if (p_resolveVariables && trimmed.startsWith(QLatin1Char('@'))) {
      QString name;
      QString value;
      if (parseDefinition(trimmed, &name, &value)) {
        auto it =
            std::find_if(variables.begin(), variables.end(),
                         [&name](const QPair<QString, QString>& p) { return p.first == name; });
        if (it != variables.end())
          it->second = value;
        else
          variables.append({name, value});
      }
      continue;
    }
    result += line + QLatin1Char('\n');
  }

  if (p_resolveVariables) {
    // Replacement follows the order of definition, so a value may refer only to variables defined
    // after it: with "@a=@b@;" before "@b=red;", "@a@" ends as "red"; the other way round "@b@"
    // would remain.
    for (const auto& variable : variables)
      result.replace(QLatin1Char('@') + variable.first + QLatin1Char('@'), variable.second);
  }
  return result;
}
