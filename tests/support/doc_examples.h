// The examples of the pages in docs/: every fenced block whose info string names a file
// (```text example.nam) is that file of the page's example. Tests write them into a working folder
// and run the programs on them, so that a page and its example cannot drift apart.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace testsupport {

// File name -> contents of the example files on docs/<page> (blocks without a file name are not
// examples). Fails the test when the page is missing or names no example file.
std::map<std::string, std::string> doc_examples(const std::string& page);

// Writes the example files of `page` into `dir`; returns them.
std::map<std::string, std::string> write_doc_examples(const std::string& page, const std::filesystem::path& dir);

// Writes the flow-model files of the documentation's example model into `dir`, as the pages tell
// users to: gen_flow_model DIR example transient.
void write_doc_model(const std::filesystem::path& dir);

}  // namespace testsupport
