// Writes small PDF files for tests from object texts, with a correct cross-reference table.

#ifndef TESTS_PDF_COMMON_TEST_PDF_H_
#define TESTS_PDF_COMMON_TEST_PDF_H_

#include <map>
#include <string>
#include <vector>

namespace testpdf {

class Builder {
 public:
  // Sets object |num| to |body| (the text between "N 0 obj" and "endobj").
  Builder& Object(int num, const std::string& body);
  // A stream object with the given dictionary entries (without Length) and data.
  Builder& Stream(int num, const std::string& dict_entries, const std::string& data);
  Builder& Trailer(const std::string& extra_entries);  // e.g. "/Info 9 0 R"
  int Root() const { return root_; }
  Builder& SetRoot(int num) {
    root_ = num;
    return *this;
  }
  std::string Build() const;

 private:
  std::map<int, std::string> objects_;
  std::string trailer_extra_;
  int root_ = 1;
};

// A document of |page_count| pages of the given MediaBox, each drawing a filled rectangle.
// Objects: 1 catalog, 2 page tree, 3.. pages, then their content streams.
std::string SimpleDocument(int page_count,
                           const std::string& media_box = "[0 0 612 792]",
                           const std::string& extra_page_entries = "");

// A dynamic XFA form of letter-size pages: |subforms| is the template's content after its page
// set (the subforms with their fields). The PDF's one page, which XFA readers replace by the
// form's pages, has the MediaBox |dummy_media_box|. With |packets| its XFA entry is an array
// of packets (as saving the form data needs) instead of one stream.
std::string XfaDocument(const std::string& subforms,
                        const std::string& dummy_media_box = "[0 0 612 792]",
                        bool packets = false);

// Writes |data| to |path|; true on success.
bool WriteFile(const std::string& path, const std::string& data);
std::string ReadFile(const std::string& path);

// A fresh temporary folder for one test, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Runs a program with an argument list (no shell); returns its exit code, -1 when it could
// not be started.
int Run(const std::vector<std::string>& argv);

// Runs a program like Run and returns what it wrote to its standard output, and to its
// standard error with |with_stderr|; |code| (when given) receives the exit code.
std::string RunCapture(const std::vector<std::string>& argv,
                       int* code = nullptr,
                       bool with_stderr = true);

// |pdf| rewritten by qpdf with object streams and a cross-reference stream; empty when
// qpdf fails.
std::string WithObjectStreams(const std::string& pdf);

// The file at |path| as qpdf writes it for reading: every object on its own, out of object
// streams, and every stream decoded; empty when qpdf fails. A saved file packs its objects.
std::string ReadExpanded(const std::string& path);

}  // namespace testpdf

#endif  // TESTS_PDF_COMMON_TEST_PDF_H_
