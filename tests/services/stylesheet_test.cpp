/*
 * Pins down the exact text, line ends included, that ZuStyleSheetPreprocessor gives for small
 * style sheets. Sheets are written into the fixture's temporary folder, run through process() and
 * compared with literals. The expected texts show two stages, each with its own flag: include
 * lines give way to the text of their files, then definition lines are removed and @name@ uses
 * filled in.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "services/zustylesheetpreprocessor.h"
#include "tests/shell/qtprinters.h"

namespace {

class StyleSheetTest : public ::testing::Test {
 protected:
  // Makes the parent folder first, since QFile creates none and "ribbon/const.qss" needs one.
  // WriteOnly truncates, so a loop can reuse one name; the file is closed on return, before
  // process() reads it.
  QString write(const QString& p_name, const QByteArray& p_bytes) {
    const QString path = m_dir.filePath(p_name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(p_bytes);
    return path;
  }
  QString process(const QString& p_path, bool p_includes = true, bool p_variables = true) {
    return ZuStyleSheetPreprocessor().process(p_path, p_includes, p_variables);
  }
  QTemporaryDir m_dir;
};

}  // namespace

TEST_F(StyleSheetTest, LineEndsOfBothPassesAreKept) {
  const QString path = write("two.qss", "a {}\r\nb {}\r\n");
  // Each pass ends every piece with "\n", also the empty one after the last line end: two lines
  // become three pieces, then four. The "\r" is dropped.
  EXPECT_EQ(process(path), "a {}\nb {}\n\n\n");
}

TEST_F(StyleSheetTest, MissingFileGivesEmptyText) {
  EXPECT_TRUE(process(m_dir.filePath("missing.qss")).isEmpty());
  EXPECT_TRUE(process(":style/nothing_here.qss").isEmpty());
}

TEST_F(StyleSheetTest, IncludeLines) {
  write("vars.qss", "@c=red;");
  const QString vars = m_dir.filePath("vars.qss");
  struct Case {
    QByteArray line;
    bool included;
  };
  const Case cases[] = {
      {"#include \"" + vars.toUtf8() + "\"", true},
      {"  #INCLUDE    \"" + vars.toUtf8() + "\" trailing words", true},
      {"#Include \"" + vars.toUtf8() + "\"", true},
      {"#include\"" + vars.toUtf8() + "\"", false},    // no blank
      {"#include\t\"" + vars.toUtf8() + "\"", false},  // a tab
      {"#include x\"" + vars.toUtf8() + "\"", false},  // another character before the quote
      {"#include \"" + vars.toUtf8(), false},          // no closing quote
  };
  for (const Case& c : cases) {
    const QString path = write("sheet.qss", c.line + "\nx { color: @c@; }");
    const QString result = process(path);
    // A malformed include line vanishes together with its line end, and @c@ stays as written
    // because nothing defined it.
    if (c.included)
      EXPECT_EQ(result, "\n\nx { color: red; }\n\n") << c.line.toStdString();
    else
      EXPECT_EQ(result, "x { color: @c@; }\n\n") << c.line.toStdString();
  }
  // An include of a missing file leaves an empty line in its place.
  const QString path = write("missing_include.qss", "#include \"/no/such.qss\"\ny");
  EXPECT_EQ(process(path), "\ny\n\n");
}

TEST_F(StyleSheetTest, DefinitionLines) {
  struct Case {
    QByteArray text;
    QString expected;
  };
  // A line that begins with @, after blanks or not, is taken out even when it defines nothing; the
  // use of its name then stays as written.
  const Case cases[] = {
      {"@bg=#FDFDFD;\na: @bg@;", "a: #FDFDFD;\n\n"},
      {"  @bg  =#FDFDFD;\na: @bg@;", "a: @bg@;\n\n"},  // blank before "=": defines nothing
      {"@bg =#FDFDFD;\na: @bg@;", "a: @bg@;\n\n"},
      {"@bg=  1px solid  red  ;  ignored\na: @bg@;", "a: 1px solid  red;\n\n"},
      {"@bg=blue\na: @bg@;", "a: blue;\n\n"},      // no ";": up to the end of the line
      {"@bg\na: [@bg@];", "a: [];\n\n"},           // name alone: empty value
      {"@9bg=blue;\na: @9bg@;", "a: @9bg@;\n\n"},  // digit in first place
      {"@b-g_2=blue;\na: @b-g_2@;", "a: blue;\n\n"},
      {"@bg=red;\n@bg=green;\na: @bg@;", "a: green;\n\n"},
      {"/*@bg=red;*/\na: @bg@;", "/*@bg=red;*/\na: @bg@;\n\n"},
      {"a: @undefined@;", "a: @undefined@;\n\n"},
      {"@Bg=red;\na: @bg@ @Bg@;", "a: @bg@ red;\n\n"},
  };
  for (const Case& c : cases) {
    const QString path = write("defs.qss", c.text);
    EXPECT_EQ(process(path), c.expected) << c.text.toStdString();
  }
}

TEST_F(StyleSheetTest, IncludedDefinitionsAndOverrides) {
  write("const.qss", "@a=1;\n@b=2;\n/* @a@ */");
  write("ribbon/const.qss", "#include \"" + m_dir.filePath("const.qss").toUtf8() + "\"\n@c=@a@;");
  // Defined before the include: the included value wins; after it: the own value wins.
  const QString sheet =
      write("sheet.qss", "@b=early;\n#include \"" + m_dir.filePath("ribbon/const.qss").toUtf8() +
                             "\"\n@a=own;\nx{a:@a@;b:@b@;}");
  const QString result = process(sheet);
  // The comment from const.qss stands before "@a=own;" and still shows "own": all definitions are
  // gathered before any use is filled in.
  EXPECT_EQ(result, "/* own */\n\n\n\n\nx{a:own;b:2;}\n\n");
  EXPECT_FALSE(result.contains("@a@"));
}

TEST_F(StyleSheetTest, FlagsOff) {
  write("inc.qss", "@v=1;");
  const QByteArray text = "#include \"" + m_dir.filePath("inc.qss").toUtf8() + "\"\n@w=2;\nz:@w@;";
  const QString path = write("flags.qss", text);
  EXPECT_EQ(process(path, false, false), QString::fromUtf8(text) + "\n\n");
  EXPECT_EQ(process(path, true, false), "@v=1;\n\n\n@w=2;\nz:@w@;\n\n");
  EXPECT_EQ(process(path, false, true), "#include \"" + m_dir.filePath("inc.qss") + "\"\nz:2;\n\n");
}

TEST_F(StyleSheetTest, IncludeCycleIsRefused) {
  const QString a = m_dir.filePath("a.qss");
  const QString b = m_dir.filePath("b.qss");
  write("a.qss", "#include \"" + b.toUtf8() + "\"\na");
  write("b.qss", "#include \"" + a.toUtf8() + "\"\nb");
  // Within b.qss the include of a.qss gives empty text, so only a line end is left before "b".
  EXPECT_EQ(process(a), "\nb\n\n\na\n\n");
}
