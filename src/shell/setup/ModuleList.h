#pragma once
// The rights modules of the main window's menus: the rows of tbModule that a
// new main database starts with.
#include <vector>

struct ModuleRow {
    int moduleId;
    int parentId;       // 0 root, 1 top-level group, else the group's ModuleId
    const char* name;   // ModuleName
    const char* menu;   // Menu_Name ("" for the root and the groups)
    int index;          // Index
    bool aed;           // Add, Edit and Delete nodes
    bool pe;            // Print and Export nodes
};

const std::vector<ModuleRow>& defaultModules();
