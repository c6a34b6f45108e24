#pragma once
// A client logged in to the real server with the demo data, with the real chat facade (its window and connection,
// no worker threads) as the context's chat.

#include "chat/kqChat.Launcher.h"
#include "tests/support/ClientFixture.h"

#include <gtest/gtest.h>

#include <memory>

class LiveChatFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.start()) << qPrintable(client.ui.lastText());
        facade = std::make_unique<chat::TIHWX>(client.context, chat::TIHWX::Options{false});
        client.context.setChat(facade.get());
    }
    void TearDown() override
    {
        // The facade is the test's: the client must not free it.
        client.context.setChat(nullptr);
        facade.reset();
    }

    testsupport::LoggedInClient client;
    std::unique_ptr<chat::TIHWX> facade;
};
