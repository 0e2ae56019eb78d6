#pragma once

// The four kinds of view window, by their numbers.
enum ViewKind : int {
    kFolderViewKind = 0,
    kFilterViewKind = 1,
    kAttributesViewKind = 2,
    kPipeViewKind = 3,
};
