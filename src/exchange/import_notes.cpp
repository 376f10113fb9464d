// The notes of an import as a person reads them: many notes of one kind gathered into
// one line, the cases that change nothing only counted, and no more lines than a screen
// shows.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "exchange/import_model.h"

namespace {

/// Notes of one kind beyond which they are gathered into one line.
constexpr size_t kMostOfAKind = 10;
/// Subjects the gathered line names.
constexpr size_t kSubjectsNamed = 3;

struct Kind {
  size_t count = 0;
  std::vector<std::string> subjects;  ///< the first different ones, at most three
};

std::string GatheredLine(const ImportNote& first, const Kind& kind) {
  if (first.countOnly) {
    return (first.subject.empty() ? "" : first.subject + ": ") + std::to_string(kind.count) + " " +
           first.kind;
  }
  std::string line = first.kind + ": " + std::to_string(kind.count) + " notes, the first for ";
  for (size_t i = 0; i < kind.subjects.size(); ++i) {
    line += (i == 0 ? "" : ", ") + kind.subjects[i];
  }
  return line;
}

bool Gathered(const ImportNote& note, const Kind& kind) {
  return !note.kind.empty() && (note.countOnly ? kind.count > 1 : kind.count > kMostOfAKind);
}

}  // namespace

std::string NoteLine(const ImportNote& note) {
  return note.subject.empty() ? note.text : note.subject + ": " + note.text;
}

std::string Counted(double count, const std::string& noun) {
  return NumberText(count) + " " + noun + (count == 1 ? "" : "s");
}

std::vector<std::string> NoteLines(const std::vector<ImportNote>& notes, bool verbose) {
  std::vector<std::string> lines;
  if (verbose) {
    for (const ImportNote& note : notes) {
      lines.push_back(NoteLine(note));
    }
    return lines;
  }
  std::map<std::pair<std::string, bool>, Kind> kinds;
  for (const ImportNote& note : notes) {
    Kind& kind = kinds[{note.kind, note.countOnly}];
    ++kind.count;
    if (kind.subjects.size() < kSubjectsNamed &&
        std::find(kind.subjects.begin(), kind.subjects.end(), note.subject) ==
            kind.subjects.end()) {
      kind.subjects.push_back(note.subject);
    }
  }
  std::map<std::pair<std::string, bool>, bool> shown;
  for (const ImportNote& note : notes) {
    const auto key = std::make_pair(note.kind, note.countOnly);
    const Kind& kind = kinds[key];
    if (!Gathered(note, kind)) {
      lines.push_back(NoteLine(note));
    } else if (!shown[key]) {
      shown[key] = true;
      lines.push_back(GatheredLine(note, kind));
    }
  }
  if (lines.size() > kMostNoteLines) {
    const size_t hidden = lines.size() - (kMostNoteLines - 1);
    lines.resize(kMostNoteLines - 1);
    lines.push_back("and " + std::to_string(hidden) +
                    " more lines of notes (--verbose lists every note)");
  }
  return lines;
}
