// The main menu's file commands.
#include "project/project.h"
#include "files/files.h"

void ClearCommand() {
  NewProject();
  project.header.projectLoaded = false;
  project.header.projectChanged = false;
}
