// Project files: the file error messages and (later) the project file format and the
// Load, Save, Clear, Delete and Path commands.
//
// Called by the shell. It includes the project model, the toolkit and the platform.
#pragma once

#include <string>

/// The text of file error message n.
std::string FileErrorMessage(int n);
/// Puts the text of file error message n into the pending error.
void ShowFileError(int n);
/// Clears memory: a new project, neither loaded nor changed.
void ClearCommand();
