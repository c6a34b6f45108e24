#pragma once
// What the chat client plugs into the program: its facade, made by the login after a successful login and owned
// by the application object (without one the program runs with the no-chat facade), and the contacts page of the
// main window's right-hand area. Neither is a dialog: their openers make the object and hand it over.

#include "forms/FormRegistry.h"

#include <memory>

class IChatFacade;

namespace contracts {

struct ChatClient {
    struct Input {};
    struct Result {
        IChatFacade* facade = nullptr;
    };
};

// The page " 朵朵慧问讯 "; the opener's parent is the area it goes into. The main window owns the panel.
struct ContactsPanel {
    struct Input {};
    struct Result {
        std::shared_ptr<forms::IContactsPanel> panel{};
    };
};

}  // namespace contracts
