/*
 * Puts small PDF files together in memory and runs command-line tools on files in throwaway
 * folders. The document makers fill a Builder with numbered object texts, and Build lays them out
 * and derives the cross-reference table from the positions it reached. The qpdf helpers write or
 * name a file in a TempDir, run the tool through Run and read the result back before the folder
 * goes. Run and RunCapture share Spawn and differ in where the output lands and in how much of a
 * failure they report. A failed step mostly comes back as an empty string or a code, so callers
 * have to check for it.
 */
#include "tests/pdf/common/test_pdf.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace testpdf {

// Setting the same number twice keeps the later text. Numbers start at 1, since entry 0 of the
// table is the head of the free list.
Builder& Builder::Object(int num, const std::string& body) {
  objects_[num] = body;
  return *this;
}

Builder& Builder::Stream(int num, const std::string& dict_entries, const std::string& data) {
  // Length counts the data alone; the line break before endstream is not part of it. The 27 bytes
  // that SimpleDocument draws with give /Length 27.
  objects_[num] = "<< " + dict_entries + " /Length " + std::to_string(data.size()) +
                  " >>\nstream\n" + data + "\nendstream";
  return *this;
}

Builder& Builder::Trailer(const std::string& extra_entries) {
  trailer_extra_ = extra_entries;
  return *this;
}

std::string Builder::Build() const {
  std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
  // The map is sorted, so its last key is the highest number, and the objects are written in
  // ascending order however they were added.
  int max_num = objects_.empty() ? 0 : objects_.rbegin()->first;
  std::vector<size_t> offsets(max_num + 1, 0);
  for (const auto& [num, body] : objects_) {
    // The header takes 15 bytes, so the first object starts at offset 15 and an offset of 0 can
    // stand for a number without an object.
    offsets[num] = out.size();
    out += std::to_string(num) + " 0 obj\n" + body + "\nendobj\n";
  }
  // Taken before the table is appended, because startxref has to give the position of the word
  // xref itself.
  size_t xref = out.size();
  out += "xref\n0 " + std::to_string(max_num + 1) + "\n";
  char line[32];
  // An entry must be exactly 20 bytes, which is why the lines end in CR LF. Gaps in the numbering
  // become free entries; entry 0 is free with generation 65535.
  for (int i = 0; i <= max_num; ++i) {
    if (i == 0 || !offsets[i])
      snprintf(line, sizeof line, "%010d %05d f\r\n", 0, i == 0 ? 65535 : 0);
    else
      snprintf(line, sizeof line, "%010zu %05d n\r\n", offsets[i], 0);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(max_num + 1) + " /Root " + std::to_string(root_) +
         " 0 R " + trailer_extra_ + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

std::string XfaDocument(const std::string& subforms,
                        const std::string& dummy_media_box,
                        bool packets) {
  const std::string xdp =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\">\n"
      "<template xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\">\n"
      "<subform name=\"form1\" layout=\"tb\" locale=\"en_US\" restoreState=\"auto\">\n"
      "<pageSet><pageArea name=\"Page1\" id=\"Page1\">\n"
      "<contentArea x=\"0in\" y=\"0in\" w=\"8.5in\" h=\"11in\"/>\n"
      "<medium stock=\"default\" short=\"8.5in\" long=\"11in\"/></pageArea></pageSet>\n" +
      subforms +
      "</subform></template>\n"
      "<config xmlns=\"http://www.xfa.org/schema/xci/3.1/\"><present><pdf>"
      "<interactive>1</interactive></pdf></present>"
      "<acrobat><acrobat7><dynamicRender>required</dynamicRender></acrobat7></acrobat>"
      "</config>\n"
      "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\">"
      "<xfa:data/></xfa:datasets>\n"
      "</xdp:xdp>\n";
  Builder b;
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox " + dummy_media_box + " >>");
  // One stream holds the whole XDP text as object 5; the packet form below spreads the same bytes
  // over objects 5 to 9.
  if (!packets) {
    b.Object(1,
             "<< /Type /Catalog /Pages 2 0 R /NeedsRendering true "
             "/AcroForm << /Fields [] /XFA 5 0 R >> >>");
    b.Stream(5, "", xdp);
    return b.Build();
  }
  // The same text cut at its packets: preamble, template, config, datasets, end.
  const size_t t = xdp.find("<template");
  // The searches take the first match, so |subforms| must not contain "<config" or "<xfa:datasets"
  // itself, or the cuts would fall inside the template.
  const size_t c = xdp.find("<config");
  const size_t d = xdp.find("<xfa:datasets");
  const size_t e = xdp.find("</xdp:xdp>");
  b.Object(1,
           "<< /Type /Catalog /Pages 2 0 R /NeedsRendering true /AcroForm << /Fields [] "
           "/XFA [(preamble) 5 0 R (template) 6 0 R (config) 7 0 R (datasets) 8 0 R "
           "(postamble) 9 0 R] >> >>");
  // Each piece ends where the next begins, so the five streams joined in array order give the XDP
  // text again.
  b.Stream(5, "", xdp.substr(0, t));
  b.Stream(6, "", xdp.substr(t, c - t));
  b.Stream(7, "", xdp.substr(c, d - c));
  b.Stream(8, "", xdp.substr(d, e - d));
  b.Stream(9, "", xdp.substr(e));
  return b.Build();
}

std::string SimpleDocument(int page_count,
                           const std::string& media_box,
                           const std::string& extra_page_entries) {
  Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (int i = 0; i < page_count; ++i)
    kids += std::to_string(3 + i) + " 0 R ";
  b.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(page_count) + " >>");
  for (int i = 0; i < page_count; ++i) {
    // Content streams are numbered after the last page: with two pages, the pages are 3 and 4 and
    // their contents 5 and 6.
    int content = 3 + page_count + i;
    b.Object(3 + i, "<< /Type /Page /Parent 2 0 R /MediaBox " + media_box + " /Contents " +
                        std::to_string(content) + " 0 R " + extra_page_entries + " >>");
    b.Stream(content, "", "0 0 1 rg 50 50 100 100 re f");
  }
  return b.Build();
}

bool WriteFile(const std::string& path, const std::string& data) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  // After a failed open the stream is already in its failed state, so the write does nothing and
  // the result is false.
  f.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(f);
}

std::string ReadFile(const std::string& path) {
  // A file that can't be opened reads as an empty string, the same as an empty file.
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TempDir::TempDir() {
  const char* base = getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/pdfq-test-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable, zero-terminated copy.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()))
    path_ = buf.data();
}

TempDir::~TempDir() {
  // The path is empty when mkdtemp failed, and then there is no folder to remove.
  if (!path_.empty())
    Run({"rm", "-rf", path_});
}

namespace {

// Starts |argv| with its output into |out_path| (or nowhere when empty) and its errors there
// too when |with_stderr|, else nowhere, and waits for it. posix_spawnp does everything in the
// child before the program starts: a forked child of this (threaded) process must not
// allocate, another thread may hold the allocator's lock at the fork. The exit code; -1 when
// it was killed, 127 when it could not start, -2 when it could not be waited for.
int Spawn(const std::vector<std::string>& argv, const std::string& out_path, bool with_stderr) {
  std::vector<char*> args;
  // The pointers lead into the strings of |argv|, which outlive the call. |argv| needs at least
  // the program's name, as args[0] is what gets started.
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const char* out = out_path.empty() ? "/dev/null" : out_path.c_str();
  posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // File actions run in the order they were added: descriptor 1 is already open on the output when
  // it is duplicated onto 2.
  if (with_stderr)
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0)
    return 127;
  int status = 0;
  // A signal can interrupt the wait without the child having ended, so EINTR waits again.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR)
      return -2;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int Run(const std::vector<std::string>& argv) {
  const int status = Spawn(argv, std::string(), false);
  // Folds "could not be waited for" into the -1 of a killed program; a program that did not start
  // still shows as 127.
  return status == -2 ? -1 : status;
}

std::string RunCapture(const std::vector<std::string>& argv, int* code, bool with_stderr) {
  // Set first, so that the early return below leaves -1 behind.
  if (code)
    *code = -1;
  TempDir dir;
  const std::string out_path = dir.File("out.txt");
  const int status = Spawn(argv, out_path, with_stderr);
  if (status == -2)
    return std::string();
  if (code)
    *code = status;
  // The text is read into the result before |dir| is destroyed and takes the output file with it.
  return ReadFile(out_path);
}

std::string ReadExpanded(const std::string& path) {
  TempDir dir;
  const std::string out = dir.File("expanded.pdf");
  const int code = Run({"qpdf", "--qdf", "--object-streams=disable", path, out});
  // qpdf exits with 3 when it wrote its output but had warnings, and that output is still wanted
  // here. WithObjectStreams accepts nothing but 0.
  return code == 0 || code == 3 ? ReadFile(out) : std::string();
}

std::string WithObjectStreams(const std::string& pdf) {
  TempDir dir;
  const std::string in = dir.File("in.pdf"), out = dir.File("out.pdf");
  if (!WriteFile(in, pdf) || Run({"qpdf", "--object-streams=generate", in, out}) != 0)
    return std::string();
  return ReadFile(out);
}

}  // namespace testpdf
