// The search paths the dynamic loader reads in what the build makes: no program or library of
// the build tree, nor the installed program, looks for libraries in the folder it is started
// in. An empty entry of RUNPATH or RPATH, "." or a path that is neither absolute nor relative
// to the program's own folder ($ORIGIN) would load whatever that folder holds.

#include <elf.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct SearchPath {
  std::string tag;  // "RUNPATH" or "RPATH"
  std::string value;
};

// The RUNPATH and RPATH entries of a 64-bit ELF file's dynamic section; false when the file is
// no such ELF file (an object file, a script, data).
bool searchPaths(const QString& p_path, std::vector<SearchPath>* p_paths) {
  QFile file(p_path);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const QByteArray bytes = file.read(64 << 20);
  if (bytes.size() < int(sizeof(Elf64_Ehdr)) ||
      std::memcmp(bytes.constData(), ELFMAG, SELFMAG) != 0 || bytes[EI_CLASS] != ELFCLASS64)
    return false;
  Elf64_Ehdr header;
  std::memcpy(&header, bytes.constData(), sizeof header);
  if (header.e_type != ET_EXEC && header.e_type != ET_DYN)
    return false;
  const auto inside = [&](quint64 p_offset, quint64 p_size) {
    return p_offset <= quint64(bytes.size()) && p_size <= quint64(bytes.size()) - p_offset;
  };
  if (!inside(header.e_shoff, quint64(header.e_shnum) * sizeof(Elf64_Shdr)))
    return false;
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  std::memcpy(sections.data(), bytes.constData() + header.e_shoff,
              sections.size() * sizeof(Elf64_Shdr));
  for (const Elf64_Shdr& section : sections) {
    if (section.sh_type != SHT_DYNAMIC || section.sh_link >= sections.size())
      continue;
    const Elf64_Shdr& strings = sections[section.sh_link];
    if (!inside(section.sh_offset, section.sh_size) || !inside(strings.sh_offset, strings.sh_size))
      return false;
    for (quint64 at = 0; at + sizeof(Elf64_Dyn) <= section.sh_size; at += sizeof(Elf64_Dyn)) {
      Elf64_Dyn entry;
      std::memcpy(&entry, bytes.constData() + section.sh_offset + at, sizeof entry);
      if (entry.d_tag != DT_RUNPATH && entry.d_tag != DT_RPATH)
        continue;
      if (entry.d_un.d_val >= strings.sh_size)
        return false;
      const char* text = bytes.constData() + strings.sh_offset + entry.d_un.d_val;
      p_paths->push_back({entry.d_tag == DT_RUNPATH ? "RUNPATH" : "RPATH",
                          std::string(text, strnlen(text, strings.sh_size - entry.d_un.d_val))});
    }
  }
  return true;
}

// The entries of a search path that would be read against the working folder.
std::vector<std::string> unsafeEntries(const std::string& p_value) {
  std::vector<std::string> unsafe;
  std::string::size_type start = 0;
  while (true) {
    const std::string::size_type end = p_value.find(':', start);
    const std::string entry =
        p_value.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const bool origin = entry.rfind("$ORIGIN", 0) == 0 || entry.rfind("${ORIGIN}", 0) == 0;
    if (entry.empty() || (!origin && entry[0] != '/'))
      unsafe.push_back(entry.empty() ? std::string("(empty)") : entry);
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return unsafe;
}

TEST(SearchPaths, TheRuleTellsEmptyAndRelativeEntries) {
  const struct {
    const char* value;
    size_t unsafe;
  } cases[] = {{"$ORIGIN/../lib/pdfquillmark2", 0},
               {"/usr/lib/x", 0},
               {"${ORIGIN}/lib", 0},
               {"$ORIGIN/../lib::::", 4},
               {"", 1},
               {".", 1},
               {"lib:$ORIGIN", 1},
               {":$ORIGIN", 1}};
  for (const auto& c : cases)
    EXPECT_EQ(unsafeEntries(c.value).size(), c.unsafe) << c.value;
}

// Every program and shared library of the build tree, and the installed copy of the program.
TEST(SearchPaths, NoProgramOrLibraryOfTheBuildLooksInTheWorkingFolder) {
  QStringList roots{QStringLiteral(ZU_BUILD_DIR)};
  QTemporaryDir prefix;
  ASSERT_TRUE(prefix.isValid());
  QProcess install;
  install.setProcessChannelMode(QProcess::MergedChannels);
  install.start(QStringLiteral(ZU_CMAKE_COMMAND),
                {"--install", QStringLiteral(ZU_BUILD_DIR), "--prefix", prefix.path(),
                 "--component", "program"});
  ASSERT_TRUE(install.waitForFinished(120000) && install.exitCode() == 0)
      << install.readAll().toStdString();
  roots << prefix.path();

  int programs = 0;
  QStringList faults;
  for (const QString& root : roots) {
    QDirIterator it(root, QDir::Files | QDir::NoSymLinks | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (path.endsWith(QLatin1String(".o")) || path.endsWith(QLatin1String(".a")))
        continue;
      std::vector<SearchPath> paths;
      if (!searchPaths(path, &paths))
        continue;
      ++programs;
      for (const SearchPath& p : paths) {
        for (const std::string& entry : unsafeEntries(p.value))
          faults << QStringLiteral("%1: %2 [%3] has %4")
                        .arg(path, QString::fromStdString(p.tag), QString::fromStdString(p.value),
                             QString::fromStdString(entry));
      }
    }
  }
  EXPECT_GT(programs, 3) << "the walk found the programs";
  EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// A library of a name the program loads, in the folder the program is started from, is not
// loaded; with the folder named to the loader on purpose it is (the library itself works).
TEST(SearchPaths, ALibraryInTheStartFolderIsNotLoaded) {
  QTemporaryDir folder, named;
  ASSERT_TRUE(folder.isValid() && named.isValid());
  for (const char* name :
       {"libsane.so.1", "libcups.so.2", "libnode.so.108", "libdouble-conversion.so.3"})
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(ZU_PLANTED_LIBRARY), folder.filePath(QLatin1String(name))));
  // Qt's number conversion library is one the program loads at its start, and none of its
  // functions is bound before the planted one's marker is left (the scanner's and the print
  // service's libraries come at a scan and a print; V8's is bound as it is loaded).
  ASSERT_TRUE(QFile::copy(QStringLiteral(ZU_PLANTED_LIBRARY),
                          named.filePath(QStringLiteral("libdouble-conversion.so.3"))));
  const QString marker = folder.filePath(QStringLiteral("loaded"));
  const auto start = [&](const QString& p_libraryPath) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LD_LIBRARY_PATH"));
    env.insert(QStringLiteral("ZU_PLANTED_MARKER"), marker);
    // No platform of that name: the program stops in its first steps, well after the loader.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("none-such"));
    env.insert(QStringLiteral("HOME"), folder.path());
    if (!p_libraryPath.isEmpty())
      env.insert(QStringLiteral("LD_LIBRARY_PATH"), p_libraryPath);
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(folder.path());
    program.start(QStringLiteral(ZU_PROGRAM), {QStringLiteral("--version")});
    EXPECT_TRUE(program.waitForFinished(30000));
  };
  start(QString());
  EXPECT_FALSE(QFileInfo::exists(marker)) << "a library of the start folder ran in the program";
  start(named.path());
  EXPECT_TRUE(QFileInfo::exists(marker)) << "the planted library works when named to the loader";
}

// The libraries of scanning, of sounds and of printing are loaded when they are first used,
// not at the start (where the dynamic loader would map and relocate them for every run); the
// sounds' and the printing module lie where the program looks for them and have their
// functions.
TEST(StartLibraries, ScanningSoundsAndPrintingComeAtTheirFirstUse) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
  env.insert(QStringLiteral("LD_DEBUG_OUTPUT"), folder.filePath(QStringLiteral("loader")));
  // No platform of that name: the program stops in its first steps, well after the loader.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("none-such"));
  env.insert(QStringLiteral("HOME"), folder.path());
  program.setProcessEnvironment(env);
  program.setWorkingDirectory(folder.path());
  program.start(QStringLiteral(ZU_PROGRAM), {QStringLiteral("--version")});
  ASSERT_TRUE(program.waitForStarted(30000));
  const qint64 pid = program.processId();
  ASSERT_TRUE(program.waitForFinished(30000));
  QFile log(folder.filePath(QStringLiteral("loader.%1").arg(pid)));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
  QStringList loaded;
  for (const QByteArray& line : log.readAll().split('\n')) {
    const int at = line.indexOf("file=");
    if (at >= 0)
      loaded << QString::fromLatin1(line.mid(at + 5, line.indexOf(' ', at) - at - 5));
  }
  EXPECT_TRUE(loaded.contains(QStringLiteral("libnode.so.108"))) << "the log names the libraries";
  for (const char* name : {"libsane.so.1", "libQt5Multimedia.so.5", "libpulse.so.0",
                           "libQt5PrintSupport.so.5", "libcups.so.2", "libzu_printing.so"})
    EXPECT_FALSE(loaded.contains(QLatin1String(name))) << name << " is loaded at the start";

  const QString module = QFileInfo(QStringLiteral(ZU_PROGRAM)).absolutePath() +
                         QStringLiteral("/../lib/pdfquillmark2/libzu_sound.so");
  QLibrary sounds(module);
  ASSERT_TRUE(sounds.load()) << sounds.errorString().toStdString();
  EXPECT_NE(sounds.resolve("zu_play_sound"), nullptr);
  // Without an application there is nothing to play with; the call says so.
  const auto play = reinterpret_cast<bool (*)(const char*)>(sounds.resolve("zu_play_sound"));
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(play("qrc:/none.wav"));

  // The printing module needs the program it is loaded into (its document model and windows
  // are the program's): here, its file and its function's name in its dynamic symbols.
  const QString printing = QFileInfo(QStringLiteral(ZU_PROGRAM)).absolutePath() +
                           QStringLiteral("/../lib/pdfquillmark2/libzu_printing.so");
  QProcess symbols;
  symbols.start(QStringLiteral("nm"),
                {QStringLiteral("-D"), QStringLiteral("--defined-only"), printing});
  ASSERT_TRUE(symbols.waitForFinished(30000) && symbols.exitCode() == 0)
      << printing.toStdString() << ": " << symbols.readAllStandardError().toStdString();
  EXPECT_TRUE(symbols.readAllStandardOutput().contains(" T zu_run_print\n"));
}

}  // namespace
