// Marking the project changed and asking for a field's new value: every editor of this
// module goes through here, so that the unsaved-changes flag is set by real changes only.
#pragma once

#include "toolkit/toolkit.h"
#include "project/project.h"

/// Sets projectChanged when the value the user gave differs from the one it replaces.
inline void MarkChangedWhen(bool differs) {
  if (differs) {
    project.header.projectChanged = true;
  }
}

/// Ask or AskDate: the prompts that edit one field of a project value.
using AskFunction = void (*)(int kind, int size, bool compact, bool& escaped);

template <typename T>
void CopyAnswer(T& to, const T& from) {
  to = from;
}
/// A text field and the prompt's text answer differ in their maximum lengths.
template <size_t N, size_t M>
void CopyAnswer(BoundedString<N>& to, const BoundedString<M>& from) {
  to.Set(from.View());
}

/// Asks for a new value of a field: the prompt's answer starts as the field's value.
/// Unless the user left with ESC, the answer replaces the field, and projectChanged is set
/// when it differs. Returns false after ESC.
template <typename Field, typename Answer>
bool AskToReplace(Field& field, Answer& answer, AskFunction ask, int kind, int size, bool compact) {
  CopyAnswer(answer, field);
  bool escaped = false;
  ask(kind, size, compact, escaped);
  if (escaped) {
    return false;
  }
  MarkChangedWhen(!(answer == field));
  CopyAnswer(field, answer);
  return true;
}
