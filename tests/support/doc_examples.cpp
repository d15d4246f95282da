// doc_examples: the fenced example files of a page in docs/.
#include "tests/support/doc_examples.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/test_support.h"

namespace testsupport {

// A missing page is a non-fatal failure, so the caller goes on with an empty map.
std::map<std::string, std::string> doc_examples(const std::string& page) {
  const fs::path path = source_dir() / "docs" / page;
  std::map<std::string, std::string> files;
  if (!fs::exists(path)) {
    ADD_FAILURE() << "no page " << path;
    return files;
  }
  std::istringstream in(read_file(path));
  std::string line, name, text;
  bool inside = false;
  while (std::getline(in, line)) {
    // Matches only at the start of the line; an indented fence counts as ordinary text.
    if (line.rfind("```", 0) == 0) {
      if (inside) {
        // A block is stored only at its closing fence, so an unclosed one is dropped. A repeated
        // name replaces the earlier text.
        if (!name.empty()) files[name] = text;
        inside = false;
        continue;
      }
      inside = true;
      text.clear();
      // ```text example.nam: the word after the language is the file name.
      std::istringstream info(line.substr(3));
      std::string language;
      // Extraction at the end of the stream leaves the string untouched, so without this a block
      // marked only "text" would inherit the previous block's name.
      name.clear();
      info >> language >> name;
      continue;
    }
    if (inside) text += line + "\n";
  }
  EXPECT_FALSE(files.empty()) << "no example file on " << page;
  return files;
}

std::map<std::string, std::string> write_doc_examples(const std::string& page, const fs::path& dir) {
  std::map<std::string, std::string> files = doc_examples(page);
  for (const auto& [name, text] : files) write_file(dir / name, text);
  return files;
}

// ASSERT_EQ needs a void function and returns only from this one; the caller keeps running.
void write_doc_model(const fs::path& dir) {
  RunResult r = run_program(gen_flow_model_exe(), {dir.string(), "example", "transient"}, dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
}

}  // namespace testsupport
