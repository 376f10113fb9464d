// A fixture for the file commands: the main menu's memory with the data path on the root
// of drive B:, files made in the start directory, and the picker's rows read back.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "project/project.h"
#include "files/files.h"
#include "support/shell_test.h"

class FileCommandTest : public ShellTest {
 protected:
  /// The first row of the picker's items.
  static constexpr int kFirstItemRow = 6;

  void SetUp() override {
    ShellTest::SetUp();
    ResetFileCommands();
    StartAtMainMenu();
    project.dataPath.Set("B:\\");
  }

  /// A file of the start directory (a path below it may name a folder: "PLANS/A.DAT").
  std::string HostPath(const std::string& name) const { return screen.startDir + "/" + name; }
  void MakeFile(const std::string& name, const std::string& contents = "x") const {
    std::ofstream(HostPath(name), std::ios::binary) << contents;
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(HostPath(name)); }

  /// The project in memory written to the data directory as name, memory then cleared.
  void SaveProjectAs(const std::string& name) {
    ASSERT_EQ(WriteProject("B:" + name), 0);
    ClearCommand();
  }

  /// The picker's items as the screen showed them at the mark: the text from column 2
  /// of each row from row 6 until an empty row.
  std::vector<std::string> Items(size_t mark) const {
    std::vector<std::string> items;
    for (int row = kFirstItemRow; row < kScreenRows; ++row) {
      std::string text = Row(mark, row);
      if (text.size() < 2) {
        break;
      }
      items.push_back(text.substr(2));
    }
    return items;
  }
  /// The items marked with "*" at the mark.
  std::vector<std::string> Marked(size_t mark) const {
    std::vector<std::string> marked;
    for (int row = kFirstItemRow; row < kScreenRows; ++row) {
      std::string text = Row(mark, row);
      if (text.size() >= 2 && text[0] == '*') {
        marked.push_back(text.substr(2));
      }
    }
    return marked;
  }
  /// The item drawn as the current one ("Command" role) at the mark.
  std::string Current(size_t mark) const {
    for (int row = kFirstItemRow; row < kScreenRows; ++row) {
      if (Attr(mark, 2, row) == toolkit.activeColors[roleCommand] && Row(mark, row).size() > 2) {
        return Row(mark, row).substr(2);
      }
    }
    return "";
  }
};

/// Names NAME01.DAT, NAME02.DAT, ... for count files.
inline std::vector<std::string> NumberedNames(const std::string& stem, int count,
                                              const std::string& extension) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    std::string number = std::to_string(i);
    names.push_back(stem + (i < 10 ? "0" : "") + number + extension);
  }
  return names;
}
