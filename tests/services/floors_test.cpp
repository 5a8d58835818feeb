// The floors hold at build time: a scratch copy of the services floor, configured and built
// with the project's own build helpers, refuses an include of a folder above it, written by
// its path from the top of the tree and written as a climb by "../"; tools/floors.py names
// the climbing one as an upward pair.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString kRoot = QStringLiteral(ZU_SOURCE_DIR);

QString run(const QString& p_program, const QStringList& p_arguments, int* p_code) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(p_program, p_arguments);
  if (!process.waitForFinished(240000)) {
    process.kill();
    process.waitForFinished();
    *p_code = -1000;
  } else {
    *p_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2000;
  }
  return QString::fromUtf8(process.readAll());
}

bool copyTree(const QString& p_from, const QString& p_to) {
  QDirIterator it(p_from, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = p_to + "/" + QDir(p_from).relativeFilePath(file);
    QDir().mkpath(QFileInfo(target).path());
    if (!QFile::copy(file, target))
      return false;
  }
  return true;
}

bool writeFile(const QString& p_path, const QByteArray& p_content) {
  QDir().mkpath(QFileInfo(p_path).path());
  QFile file(p_path);
  return file.open(QIODevice::WriteOnly) && file.write(p_content) == p_content.size();
}

QByteArray readFile(const QString& p_path) {
  QFile file(p_path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(Floors, AnIncludeOfAFolderAboveIsRefusedWrittenEitherWay) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const QString dir = scratch.path();
  // The floor, the header above it that it must not reach, the build helpers and the tool.
  ASSERT_TRUE(copyTree(kRoot + "/services", dir + "/services"));
  ASSERT_TRUE(copyTree(kRoot + "/cmake", dir + "/cmake"));
  ASSERT_TRUE(QFile::copy(
      kRoot + "/appcommands/zuappcommandservices.h",
      (QDir().mkpath(dir + "/appcommands"), dir + "/appcommands/zuappcommandservices.h")));
  ASSERT_TRUE(copyTree(kRoot + "/tools", dir + "/tools"));
  // The floor list of the project, and only the services floor to build.
  const QString top = QString::fromUtf8(readFile(kRoot + "/CMakeLists.txt"));
  const QRegularExpressionMatch floors =
      QRegularExpression(QStringLiteral("set\\(PDFQ_FOLDERS\\s+[^)]*\\)")).match(top);
  ASSERT_TRUE(floors.hasMatch());
  ASSERT_TRUE(writeFile(dir + "/CMakeLists.txt",
                        "cmake_minimum_required(VERSION 3.25)\n"
                        "project(ScratchFloor LANGUAGES CXX)\n"
                        "set(CMAKE_CXX_STANDARD 17)\n"
                        "include(cmake/Common.cmake)\n"
                        "find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets)\n" +
                            floors.captured(0).toUtf8() +
                            "\n"
                            "add_subdirectory(services)\n"));

  const QString source = dir + "/services/zuhandoverblock.cpp";
  const QByteArray original = readFile(source);
  ASSERT_FALSE(original.isEmpty());
  const QString object =
      QStringLiteral("services/CMakeFiles/zu_services.dir/zuhandoverblock.cpp.o");
  struct Case {
    const char* name;
    QByteArray include;  // empty: the floor as it is
    bool builds;
    const char* says;
  };
  const Case cases[] = {
      {"as it is", QByteArray(), true, ""},
      {"by its path from the top", "#include \"appcommands/zuappcommandservices.h\"\n", false,
       "appcommands/zuappcommandservices.h"},
      {"climbing by ../", "#include \"../appcommands/zuappcommandservices.h\"\n", false,
       "climb by \"../\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(writeFile(source, c.include + original));
    const QString build = dir + "/build";
    int code = 0;
    const QString configured =
        run(QStringLiteral(ZU_CMAKE_COMMAND),
            {"-S", dir, "-B", build, "-G", QStringLiteral(ZU_CMAKE_GENERATOR),
             "-DCMAKE_BUILD_TYPE=Release"},
            &code);
    ASSERT_EQ(code, 0) << configured.toStdString();
    const QString built =
        run(QStringLiteral(ZU_CMAKE_COMMAND), {"--build", build, "--target", object}, &code);
    EXPECT_EQ(code == 0, c.builds) << built.toStdString();
    EXPECT_TRUE(built.contains(QString::fromUtf8(c.says))) << built.toStdString();

    // The tool reads the same tree: the climbing include is an upward pair.
    const QString report =
        run(QStringLiteral("python3"), {dir + "/tools/floors.py", "--root", dir, "--lines"}, &code);
    const bool climbs = c.include.contains("../");
    const bool upward = !c.include.isEmpty();
    EXPECT_EQ(code, upward ? 1 : 0) << report.toStdString();
    EXPECT_TRUE(report.contains(upward ? "Upward pairs: 1" : "Upward pairs: 0"))
        << report.toStdString();
    if (upward) {
      EXPECT_TRUE(report.contains("services/ -> appcommands/")) << report.toStdString();
    }
    if (climbs) {
      EXPECT_TRUE(report.contains("../appcommands/zuappcommandservices.h")) << report.toStdString();
    }
  }
}
