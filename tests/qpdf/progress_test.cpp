#include <gtest/gtest.h>

#include <QStringList>
#include <QVector>

#include "qpdf/zuqpdfasynctaskprogressimplementation.h"
#include "services/zuasynctask.h"

namespace {

const QString kName = QStringLiteral("/home/user/out/a_reduced.pdf");

// Feeds the chunks to a parser of a task named kName, as the task does, and collects what it
// reports.
QVector<double> feed(const QStringList& p_chunks, const QString& p_name = kName) {
  ZuAsyncTask task(QStringLiteral("qpdf"), {}, QVariant(), p_name);
  ZuQPDFAsyncTaskProgressImplementation parser;
  QVector<double> values;
  QObject::connect(&parser, &ZuAsyncTaskProgressInterface::sProgressMade,
                   [&values](double p_value) { values.append(p_value); });
  QString all;
  for (const QString& chunk : p_chunks) {
    all += chunk;
    parser.handleStdout(&task, all, chunk);
  }
  return values;
}

QString line(const QString& p_rest, const QString& p_name = kName) {
  return QStringLiteral("qpdf: %1: write progress: %2").arg(p_name, p_rest);
}

struct LineCase {
  const char* rest;  // what follows the prefix
  double expected;   // -1 for nothing
};

TEST(QpdfProgress, SingleLines) {
  const LineCase cases[] = {
      {"42%", 0.42}, {"0%", 0.0},      {"100%", 1.0}, {"120%", 1.0},    {"250%", 1.0},
      {"-3%", 0.0},  {"  55 %", 0.55}, {"7 %", 0.07}, {"ab%", -1},      {"%", -1},
      {"42", -1},    {"42%%", -1},     {"4 2%", -1},  {"42% done", -1}, {"3.5%", -1},
  };
  for (const LineCase& c : cases) {
    const QVector<double> values = feed({line(QString::fromUtf8(c.rest)) + "\n"});
    if (c.expected < 0) {
      EXPECT_TRUE(values.isEmpty()) << c.rest;
    } else {
      ASSERT_EQ(values.size(), 1) << c.rest;
      EXPECT_DOUBLE_EQ(values[0], c.expected) << c.rest;
    }
  }
}

TEST(QpdfProgress, OnlyTheTasksFileCounts) {
  EXPECT_TRUE(feed({line("42%", "/home/user/out/other.pdf") + "\n"}).isEmpty());
  EXPECT_TRUE(feed({line("42%", "/home/user/out/A_reduced.pdf") + "\n"}).isEmpty());
  EXPECT_TRUE(feed({"qpdf: " + kName + ": write progress 42%\n"}).isEmpty());
  EXPECT_TRUE(feed({"  " + line("42%") + "\n"}).isEmpty());
  EXPECT_TRUE(feed({"WARNING: " + kName + ": something\n"}).isEmpty());

  // The temporary name of an in-place rewrite is used as it is, '#' included.
  const QString temp = QStringLiteral("/tmp/in.pdf.~qpdf-temp#");
  EXPECT_EQ(feed({line("30%", temp) + "\n"}, temp), QVector<double>{0.3});
}

TEST(QpdfProgress, LinesOfAChunkInOrder) {
  EXPECT_EQ(feed({line("0%") + "\n" + line("10%") + "\n"}), (QVector<double>{0.0, 0.1}));
  // Carriage returns and Windows line ends separate lines as well.
  EXPECT_EQ(feed({line("20%") + "\r\n" + line("30%") + "\r" + line("40%") + "\r\n"}),
            (QVector<double>{0.2, 0.3, 0.4}));
}

TEST(QpdfProgress, LineSplitBetweenChunks) {
  // The first part ends inside the number: nothing yet; the rest completes it.
  EXPECT_EQ(feed({line("4"), "7%\n"}), QVector<double>{0.47});
  // A line split inside the prefix.
  EXPECT_EQ(feed({"qpdf: " + kName.left(5), kName.mid(5) + ": write progress: 61%\n"}),
            QVector<double>{0.61});
  // A chunk that ends right behind the percent sign reports at once; the line feed that follows
  // touches the same line again, which reports the same value once more.
  EXPECT_EQ(feed({line("12%"), "\n"}), (QVector<double>{0.12, 0.12}));
}

TEST(QpdfProgress, EarlierChunksAreNotParsedAgain) {
  const QStringList chunks = {line("10%") + "\n" + line("20%") + "\n", line("30%") + "\n", "\n",
                              line("40%") + "\n"};
  EXPECT_EQ(feed(chunks), (QVector<double>{0.1, 0.2, 0.3, 0.3, 0.4}));
}

TEST(QpdfProgress, NothingWithoutTaskOrText) {
  ZuQPDFAsyncTaskProgressImplementation parser;
  int count = 0;
  QObject::connect(&parser, &ZuAsyncTaskProgressInterface::sProgressMade,
                   [&count](double) { ++count; });
  parser.parseProgressLine(nullptr, line("50%"));
  parser.handleStdout(nullptr, line("50%") + "\n", line("50%") + "\n");
  ZuAsyncTask task(QStringLiteral("qpdf"), {}, QVariant(), kName);
  parser.handleStdout(&task, QString(), QString());
  parser.handleStdout(&task, QStringLiteral("\n\n"), QStringLiteral("\n"));
  EXPECT_EQ(count, 0);
}

}  // namespace
