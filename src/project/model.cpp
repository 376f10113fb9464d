#include "project/project.h"

ProjectState project;
