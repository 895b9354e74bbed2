/*
 * Tests MessageSocket, which listens on a local socket path and maps each received word through a
 * word table to a number handed to a callback. It can also answer question words with the text
 * their handler returns. Delivery runs on the GLib default main context, so the tests pump it with
 * g_main_context_iteration until the expected messages arrive. SendMessageWord and AskMessageWord
 * are the sending side, reporting failure through a bool and an error string that names the path.
 */
#include "platform/message_socket.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <future>
#include <vector>

#include "support/test_support.h"

namespace orbeta {
namespace {

class MessageSocketTest : public ::testing::Test {
 protected:
  void RunUntil(std::size_t count) {
    // Pumps the main context without blocking and sleeps 1 ms per pass, for at most 2000 passes,
    // about two seconds. It stops as soon as count messages have arrived.
    for (int i = 0; i < 2000 && received_.size() < count; ++i) g_main_context_iteration(nullptr, FALSE), ::usleep(1000);
  }
  test::TempDir dir_;
  std::string path_ = dir_.File("orbeta.sock");
  std::vector<std::uint32_t> received_;
  // Only these two words map to numbers; any other word is dropped by the receiver.
  const std::map<std::string, std::uint32_t> words_ = {{"closemain", 1}, {"gotosite", 2}};
};

TEST_F(MessageSocketTest, DeliversKnownWordsInOrderAndDropsOthers) {
  MessageSocket socket(
      words_, [&](std::uint32_t m) { received_.push_back(m); }, path_);
  std::string error;
  for (const char* word : {"gotosite", "format c:", "closemain"}) {
    // An unknown word still sends successfully; dropping it is the receiver's choice.
    EXPECT_TRUE(SendMessageWord(word, error, path_)) << error;
    // No message is expected for the unknown word, so the wait target stays at the current count.
    RunUntil(received_.size() + (std::string(word) == "format c:" ? 0 : 1));
  }
  EXPECT_EQ(received_, (std::vector<std::uint32_t>{2, 1}));
  struct stat info {};
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  // No group or other permission bits may be set on the socket file.
  EXPECT_EQ(info.st_mode & 077, 0u) << "only the user may connect";
}

// The asker waits for the answer while the kiosk's main loop makes it: each runs on its own
// thread here, as in two processes.
TEST_F(MessageSocketTest, QuestionsGetTheirAnswerAndWordsStillArrive) {
  MessageSocket socket(
      words_, [&](std::uint32_t m) { received_.push_back(m); }, path_);
  int asked = 0;
  // The answer counts the asks, so two identical questions must return different text.
  socket.AddQuestion("status", [&] { return "locked\nasked " + std::to_string(++asked) + "\n"; });
  socket.AddQuestion("broken", []() -> std::string { throw std::runtime_error("no facts"); });
  const auto ask = [&](const std::string& word) {
    // The blocking ask runs on its own thread while this thread keeps the main loop turning, since
    // the answer is produced there.
    auto reply = std::async(std::launch::async, [&, word] {
      std::string answer, error;
      return AskMessageWord(word, answer, error, path_) ? answer : "failed: " + error;
    });
    while (reply.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
      g_main_context_iteration(nullptr, FALSE);
    return reply.get();
  };
  EXPECT_EQ(ask("status"), "locked\nasked 1\n");
  EXPECT_EQ(ask("status"), "locked\nasked 2\n");
  // An exception thrown by a handler is sent as "error: " plus its message; the ask itself still
  // succeeds.
  EXPECT_EQ(ask("broken"), "error: no facts\n");
  // rfind at position 0 checks that the reply starts with "failed: ".
  EXPECT_EQ(ask("closemain").rfind("failed: ", 0), 0u) << "a command word has no answer";
  RunUntil(1);
  // The command word sent as a question was still delivered to the callback.
  EXPECT_EQ(received_, (std::vector<std::uint32_t>{1}));
}

TEST_F(MessageSocketTest, StaleSocketIsReplacedAndRemovedAtTheEnd) {
  {
    // A socket file left by a program that ended without removing it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.c_str());
    // Binding and then closing leaves a socket file on disk with nobody listening.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  {
    MessageSocket socket(
        words_, [&](std::uint32_t m) { received_.push_back(m); }, path_);
    std::string error;
    EXPECT_TRUE(SendMessageWord("closemain", error, path_)) << error;
    RunUntil(1);
    EXPECT_EQ(received_.size(), 1u);
  }
  // After the MessageSocket is destroyed, its socket file no longer exists.
  EXPECT_NE(::access(path_.c_str(), F_OK), 0);
}

TEST_F(MessageSocketTest, SenderWithoutKioskFailsClearly) {
  std::string error;
  EXPECT_FALSE(SendMessageWord("closemain", error, path_));
  EXPECT_NE(error.find(path_), std::string::npos) << error;
  test::ScopedEnv socket("ORBETA_SOCKET", path_);
  const auto usage = test::RunProgram("orbeta-send", {"reboot"});
  // A word that is not a known command is a usage error, exit code 2; a known word with nobody
  // listening exits 1 with a message.
  EXPECT_EQ(usage.exitCode, 2);
  const auto none = test::RunProgram("orbeta-send", {"closemain"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.err.find("no kiosk listens"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace orbeta
