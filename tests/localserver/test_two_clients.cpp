// Two clients of real modules on one server: the modules are process-wide, so the second client
// is this test program again, in a process of its own, running the partner case below.
#include "ServerKit.h"

#include "Module/Mod_Chat.h"
#include "Module/Mod_Friend.h"

#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace
{
// The test sets this variable for its child and the partner case reads it, so both use the one
// constant.
constexpr const char* kPartnerPort = "KV_PARTNER_WEB_PORT";

bool heardLine(const char* text)
{
    // The pointer may be null, which counts as nothing heard. Lines must be marked as coming from
    // the server, so one that the client stored itself does not match.
    std::deque<Mod_Chat::Chat>* world = Mod_Chat::getSingleton().GetChat(0);
    if (!world) return false;
    for (const Mod_Chat::Chat& c : *world)
        if (c.fromServer == 1 && c.text == text) return true;
    return false;
}

bool hasFriend(const char* name)
{
    for (const Mod_Friend::UserFriend& f : Mod_Friend::getSingleton().GetUserFriend(false))
        if (f.name == name) return true;
    return false;
}
} // namespace

// Run only by the test below, in a second process.
TEST(LocalServerTwoClients, DISABLED_Partner)
{
    const char* port = std::getenv(kPartnerPort);
    ASSERT_NE(port, nullptr);
    ServerKit kit(nullptr, std::atoi(port));
    ASSERT_TRUE(kit.enter("partner-b", "乙方"));
    Mod_Chat::getSingleton().ChatWorld("你好");
    ASSERT_EQ(Mod_Friend::getSingleton().AddUserFriend("甲方"), 0);
    ASSERT_TRUE(kit.runUntil([] { return hasFriend("甲方"); })) << "the friend came back";
    ASSERT_TRUE(kit.runUntil([] { return heardLine("收到"); })) << "the answer came";
    // Checked last: the answer was sent after the other client had heard this line, so an echo
    // would have had time to arrive.
    EXPECT_FALSE(heardLine("你好")) << "an own line is not echoed";
}

TEST(LocalServerTwoClients, ChatAndFriendsPassBetweenTwoRealClients)
{
    ServerKit kit;
    ASSERT_FALSE(kit.root.empty()) << kit.server.error();
    ASSERT_TRUE(kit.enter("partner-a", "甲方"));

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kPartnerPort) + "=" + std::to_string(kit.server.webPort()));
    // The pointers are taken after env is complete, because growing the vector could move the
    // strings. Both env and this list must live until the spawn, and the list ends with a null
    // pointer.
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // On Linux this link names the running program, so the child is the same binary.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=LocalServerTwoClients.DISABLED_Partner";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);

    bool answered = false;
    int status = -1;
    // The condition is polled. It answers once, when both the line and the friendship are there,
    // and ends when waitpid reports the child; WNOHANG makes it return at once while the child
    // still runs.
    bool done = kit.runUntil(
        [&]
        {
            if (!answered && heardLine("你好") && hasFriend("乙方"))
            {
                Mod_Chat::getSingleton().ChatWorld("收到");
                answered = true;
            }
            return waitpid(child, &status, WNOHANG) == child;
        });
    if (!done)
    {
        // The child is killed and then waited for, so that no process outlives the test.
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    EXPECT_TRUE(answered) << "the partner's line and friendship reached this client";
    ASSERT_TRUE(done) << "the partner finished";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the partner's case passed";
}
