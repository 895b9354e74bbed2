/*
 * Lets other processes of the same user send words to a running kiosk over a Unix socket. On the
 * kiosk side a GSocketService listens at the path and reads one line per connection; a known word
 * is delivered as its number, and a known question has its answer written back before the
 * connection closes. On the client side, SendMessageWord and AskMessageWord connect, write the
 * word with a newline and, for a question, read until the kiosk closes. RemoveStaleSocket uses the
 * client side to test whether an old socket file still answers.
 */
#include "platform/message_socket.h"

#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/paths.h"

namespace orbeta {

struct MessageSocket::Impl {
  std::map<std::string, std::uint32_t> words;
  std::map<std::string, Answer> questions;
  Deliver deliver;
  std::string path;
  GSocketService* service = nullptr;
};

namespace {

// A longer line is cut to its first 64 bytes.
constexpr gsize kMaxWord = 64;
// A peer that neither finishes its word nor reads its answer cannot hold the kiosk longer.
constexpr guint kPeerTimeoutSeconds = 3;

// A folder only this user may enter, for systems without a runtime folder.
std::string PrivateFolder() {
  // mkdir's result is ignored because an existing folder is fine; the checks below decide whether
  // it is acceptable.
  const std::string folder = "/tmp/orbeta-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);
  struct stat info {};
  // lstat does not follow a symbolic link. The folder must be a real directory owned by this user,
  // with no group or other permission bits.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
      (info.st_mode & 077) != 0)
    throw std::runtime_error("unsafe folder for the kiosk's socket: " + folder);
  return folder;
}

GSocketAddress* AddressOf(const std::string& path) { return g_unix_socket_address_new(path.c_str()); }

bool FromSameUser(GSocketConnection* connection) {
  GError* error = nullptr;
  GCredentials* credentials = g_socket_get_credentials(g_socket_connection_get_socket(connection), &error);
  if (!credentials) {
    g_clear_error(&error);
    return false;
  }
  const uid_t uid = g_credentials_get_unix_user(credentials, nullptr);
  g_object_unref(credentials);
  return uid == ::getuid();
}

// The word up to its end of line (or the end of the stream), read a byte at a time so that
// a question's sender, which waits for the answer, is not waited for in turn.
std::string ReadWord(GSocketConnection* connection) {
  GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection));
  std::string word;
  char byte = 0;
  while (word.size() < kMaxWord && g_input_stream_read(in, &byte, 1, nullptr, nullptr) == 1 && byte != '\n')
    word += byte;
  // One CR before the LF is removed, so a client that sends "word\r\n" still matches.
  if (!word.empty() && word.back() == '\r') word.pop_back();
  return word;
}

void WriteAnswer(GSocketConnection* connection, const std::string& answer) {
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection));
  g_output_stream_write_all(out, answer.data(), answer.size(), nullptr, nullptr, nullptr);
  g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
}

gboolean OnIncoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer data) {
  auto* impl = static_cast<MessageSocket::Impl*>(data);
  // Returning TRUE claims the connection, so a connection from another user is dropped without
  // anything being read.
  if (!FromSameUser(connection)) return TRUE;
  // Bounds both the read of the word and the write of the answer.
  g_socket_set_timeout(g_socket_connection_get_socket(connection), kPeerTimeoutSeconds);
  const std::string text = ReadWord(connection);
  // A text registered as both a word and a question gets both, the word first. An unknown text,
  // such as the empty probe, gets nothing.
  if (const auto word = impl->words.find(text); word != impl->words.end()) impl->deliver(word->second);
  if (const auto question = impl->questions.find(text); question != impl->questions.end()) {
    std::string answer;
    try {
      answer = question->second();
    } catch (const std::exception& error) {
      // An exception thrown by an answer becomes the answer text, so the asker still gets a reply.
      answer = std::string("error: ") + error.what() + "\n";
    }
    WriteAnswer(connection, answer);
  }
  return TRUE;
}

GSocketConnection* Connect(const std::string& path, std::string& error) {
  GSocketClient* client = g_socket_client_new();
  GSocketAddress* address = AddressOf(path);
  GError* failure = nullptr;
  GSocketConnection* connection = g_socket_client_connect(client, G_SOCKET_CONNECTABLE(address), nullptr, &failure);
  g_object_unref(address);
  g_object_unref(client);
  if (!connection) {
    error = std::string("no kiosk listens on ") + path + ": " + failure->message;
    g_error_free(failure);
  }
  return connection;
}

bool WriteLine(GSocketConnection* connection, const std::string& word, std::string& error) {
  const std::string line = word + "\n";
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection));
  GError* failure = nullptr;
  if (g_output_stream_write_all(out, line.data(), line.size(), nullptr, nullptr, &failure)) return true;
  error = failure->message;
  g_error_free(failure);
  return false;
}

// A socket file nobody answers on is left from an ended program.
void RemoveStaleSocket(const std::string& path) {
  std::string ignored;
  // The probe sends an empty word. A file that accepts no connection is unlinked, while a live
  // kiosk just receives an empty line.
  if (::access(path.c_str(), F_OK) == 0 && !SendMessageWord("", ignored, path)) ::unlink(path.c_str());
}

}  // namespace

std::string MessageSocketPath() {
  if (std::string path = Env("ORBETA_SOCKET"); !path.empty()) return path;
  const std::string runtime = Env("XDG_RUNTIME_DIR");
  return (runtime.empty() ? PrivateFolder() : runtime) + "/orbeta.sock";
}

MessageSocket::MessageSocket(std::map<std::string, std::uint32_t> words, Deliver deliver, std::string path)
    : impl_(std::make_unique<Impl>()) {
  impl_->words = std::move(words);
  impl_->deliver = std::move(deliver);
  impl_->path = std::move(path);
  RemoveStaleSocket(impl_->path);
  impl_->service = g_socket_service_new();
  GSocketAddress* address = AddressOf(impl_->path);
  GError* error = nullptr;
  // The old mask is restored right after binding, whether or not the bind succeeded.
  const mode_t oldMask = ::umask(077);  // the socket file is the user's alone from its creation
  const bool bound = g_socket_listener_add_address(G_SOCKET_LISTENER(impl_->service), address, G_SOCKET_TYPE_STREAM,
                                                   G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, &error);
  ::umask(oldMask);
  g_object_unref(address);
  if (!bound) {
    std::string message = error->message;
    g_error_free(error);
    g_object_unref(impl_->service);
    throw std::runtime_error("cannot listen on " + impl_->path + ": " + message);
  }
  // impl_.get() remains valid for as long as the service can signal, because the destructor stops
  // and releases the service before impl_ goes.
  g_signal_connect(impl_->service, "incoming", G_CALLBACK(OnIncoming), impl_.get());
  g_socket_service_start(impl_->service);
}

void MessageSocket::AddQuestion(const std::string& question, Answer answer) {
  impl_->questions[question] = std::move(answer);
}

MessageSocket::~MessageSocket() {
  g_socket_service_stop(impl_->service);
  g_socket_listener_close(G_SOCKET_LISTENER(impl_->service));
  g_object_unref(impl_->service);
  ::unlink(impl_->path.c_str());
}

bool SendMessageWord(const std::string& word, std::string& error, const std::string& path) {
  GSocketConnection* connection = Connect(path, error);
  if (!connection) return false;
  const bool sent = WriteLine(connection, word, error);
  g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
  g_object_unref(connection);
  return sent;
}

bool AskMessageWord(const std::string& word, std::string& answer, std::string& error, const std::string& path) {
  GSocketConnection* connection = Connect(path, error);
  if (!connection) return false;
  // Without this, a kiosk that never closes would hold the asker; with it, the read fails after
  // three seconds.
  g_socket_set_timeout(g_socket_connection_get_socket(connection), kPeerTimeoutSeconds);
  bool answered = WriteLine(connection, word, error);
  GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection));
  answer.clear();
  char buffer[4096];
  while (answered) {
    GError* failure = nullptr;
    const gssize got = g_input_stream_read(in, buffer, sizeof buffer, nullptr, &failure);
    // A read of 0 means the kiosk closed the connection after its answer.
    if (got == 0) break;
    if (got < 0) {
      error = std::string("no answer from the kiosk: ") + failure->message;
      g_error_free(failure);
      answered = false;
    } else {
      answer.append(buffer, static_cast<std::size_t>(got));
    }
  }
  g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
  g_object_unref(connection);
  // An empty answer counts as a failure, so a question the kiosk does not know is reported,
  // because the kiosk closes without writing.
  if (answered && answer.empty()) {
    error = "the kiosk gave no answer to " + word;
    answered = false;
  }
  return answered;
}

}  // namespace orbeta
