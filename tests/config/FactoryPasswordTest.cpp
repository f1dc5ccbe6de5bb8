// The factory password: which entries pass, where the hash is looked for and what is
// refused, and the two rejection texts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "config/FactoryFixture.h"
#include "config/FactoryPassword.h"
#include "config/FactorySettings.h"
#include "support/AppHarness.h"

namespace {

using factorytest::kHashVariable;
using factorytest::kPassword;
using factorytest::MakeHash;
using factorytest::ScopedEnv;

TEST(FactoryPassword, EntriesCountOnTheirFirstNineCharacters) {
  const std::string hash = MakeHash(kPassword);
  struct Case {
    const char* entry;
    bool accepted;
  };
  // Only the first nine characters count, so a longer entry passes and a shorter one fails. A
  // multibyte ninth character makes a different nine.
  const Case cases[] = {
      {"Tr1ton#42", true},       {"Tr1ton#42 and more", true}, {"Tr1ton#4", false},  // shorter
      {"tr1ton#42", false},                                                          // other case
      {"TR1TON#42", false},      {"Tr1ton#43", false},         {"", false},
      {"Enter Password", false}, {"Tr1ton#4\xC3\xA9", false},  // a ninth character of two bytes is
                                                               // another one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(config::PasswordMatchesHash(c.entry, hash), c.accepted);
  }
}

TEST(FactoryPassword, ThePrefixCountsCodePointsAndStraysAsOne) {
  struct Case {
    std::string entry;
    std::optional<std::string> prefix;
  };
  // Nothing is returned for an empty entry, and at most nine code points are kept. Each byte that
  // starts no valid sequence counts as one character. So after three such bytes only six letters
  // fit, and the seventh is dropped.
  const Case cases[] = {
      {"", std::nullopt},
      {"1", "1"},
      {"12345678", "12345678"},
      {"123456789", "123456789"},
      {"1234567890", "123456789"},
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"
       "12345",
       "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"
       "12345"},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5\xE6"
       "\x9C\xAC\xE8\xAA\x9E!",
       "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5\xE6"
       "\x9C\xAC\xE8\xAA\x9E"},
      {"\xFF\xFE\xC3\x41\x42\x43\x44\x45\x46\x47", "\xFF\xFE\xC3\x41\x42\x43\x44\x45\x46"},
      {"\xF0\x9F\x98", "\xF0\x9F\x98"},  // three strays, three characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(config::PasswordPrefix(c.entry), c.prefix);
  }
}

class HashSource : public ::testing::Test {
 protected:
  testsupport::AppHarness h;
  // dir is declared before xdg, so it is built first and xdg can be initialised from it.
  std::filesystem::path dir = std::filesystem::path(h.folder) / "xdg";
  std::filesystem::path file = dir / "kvhost" / "factory-password";
  void Write(const std::string& text, std::filesystem::perms perms) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    // Permissions are set after writing, so the mode under test is the one the file is left with.
    std::filesystem::permissions(file, perms);
  }
  ScopedEnv xdg{"XDG_CONFIG_HOME", dir.string()};
};

TEST_F(HashSource, TheFileCountsOnlyWhenItsOwnerAloneMayUseIt) {
  using P = std::filesystem::perms;
  ScopedEnv none(kHashVariable, std::nullopt);
  const std::string hash = MakeHash(kPassword);
  struct Case {
    std::string text;
    P perms;
    bool usable;
  };
  // One trailing LF or CRLF is allowed; two newlines are not. Any group or others bit makes the
  // file unusable. Empty, "*", "!", a hash behind "!", and an over-long string are all refused.
  const Case cases[] = {
      {hash, P::owner_read | P::owner_write, true},
      {hash + "\n", P::owner_read, true},
      {hash + "\r\n", P::owner_read, true},
      {hash + "\n\n", P::owner_read, false},
      {hash, P::owner_read | P::group_read, false},
      {hash, P::owner_read | P::others_read, false},
      {hash, P::owner_read | P::others_write, false},
      {"", P::owner_read, false},
      {"*", P::owner_read, false},
      {"!", P::owner_read, false},
      {"!" + hash, P::owner_read, false},
      {std::string(5000, '$'), P::owner_read, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    Write(c.text, c.perms);
    EXPECT_EQ(config::ProvisionedPasswordHash().has_value(), c.usable);
  }
  // Found through HOME when XDG_CONFIG_HOME is not set.
  Write(hash, P::owner_read);
  {
    ScopedEnv noXdg("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv home("HOME", h.folder);
    std::filesystem::create_directories(std::filesystem::path(h.folder) / ".config");
    // The folder is moved so that only the HOME path holds it, then moved back so the steps below
    // find the file under dir again.
    std::filesystem::rename(dir / "kvhost", std::filesystem::path(h.folder) / ".config/kvhost");
    EXPECT_EQ(config::ProvisionedPasswordHash(), hash);
    std::filesystem::rename(std::filesystem::path(h.folder) / ".config/kvhost", dir / "kvhost");
  }
  std::filesystem::remove(file);
  EXPECT_FALSE(config::ProvisionedPasswordHash());
  // A directory where the file should be gives no hash.
  std::filesystem::create_directories(file);  // a folder in its place
  EXPECT_FALSE(config::ProvisionedPasswordHash());
}

TEST_F(HashSource, TheVariableComesFirstAndAnEmptyOneIsPassedOver) {
  const std::string fileHash = MakeHash("fromthefile");
  Write(fileHash, std::filesystem::perms::owner_read);
  {
    const std::string varHash = MakeHash(kPassword);
    ScopedEnv var(kHashVariable, varHash);
    // A non-empty variable wins over a usable file.
    EXPECT_EQ(config::ProvisionedPasswordHash(), varHash);
  }
  ScopedEnv empty(kHashVariable, "");
  // An empty variable is passed over and the file is used.
  EXPECT_EQ(config::ProvisionedPasswordHash(), fileHash);
}

TEST(FactoryPassword, APasswordOfOneToNineCharactersPassesTypedExactly) {
  for (const std::string password : {"k", "Tr1ton#4", "Tr1ton#42"}) {
    SCOPED_TRACE(password);
    const std::string hash = MakeHash(password);
    EXPECT_TRUE(config::PasswordMatchesHash(password, hash));
    // Only the first nine characters of the entry count, so a longer password's tail is
    // never needed, and an entry that goes on past a shorter password is another one.
    EXPECT_EQ(config::PasswordMatchesHash(password + "Z", hash), password.size() == 9);
    // Dropping the last character always fails.
    EXPECT_FALSE(config::PasswordMatchesHash(password.substr(0, password.size() - 1), hash));
  }
  // Through the check that guards the factory settings.
  testsupport::AppHarness h;
  ScopedEnv var(kHashVariable, MakeHash("Tr1ton#4"));
  // A match returns 1 and shows no dialog.
  EXPECT_EQ(config::CheckPassword("Tr1ton#4"), 1);
  EXPECT_TRUE(h.dialogs.boxes.empty());
}

// Every scheme but the strong ones is refused with one line on standard error, and the
// lock acts as with no hash: even the right password is a wrong one.
TEST_F(HashSource, AWeakSchemeIsRefusedAndSaysWhy) {
  struct Case {
    std::string hash;
    const char* what;  // nullptr: accepted
  };
  // The DES hash is kept for the CheckPassword step at the end.
  const std::string des = MakeHash("Tr1ton#4", "");
  const Case cases[] = {
      {des, "a traditional DES crypt hash (only eight characters count)"},
      {MakeHash("Tr1ton#4", "$1$"), "an MD5 crypt hash"},
      {"_J9..CCCCXBrJUJV154M", "an extended DES crypt hash"},
      {"$3$$8846f7eaee8fb117ad06bdd830b7586c", "a hash of the crypt scheme $3$"},
      {"not a hash at all", "no crypt hash"},
      {MakeHash("Tr1ton#4", "$y$"), nullptr},
      {MakeHash("Tr1ton#4", "$6$"), nullptr},
      {MakeHash("Tr1ton#4", "$5$"), nullptr},
      {MakeHash("Tr1ton#4", "$2b$"), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hash);
    ScopedEnv var(kHashVariable, c.hash);
    // Standard error is captured so the single refusal line can be compared in full.
    testing::internal::CaptureStderr();
    const auto provisioned = config::ProvisionedPasswordHash();
    const std::string said = testing::internal::GetCapturedStderr();
    // An accepted scheme's hash is returned unchanged, nothing is written, and the password
    // matches it.
    if (!c.what) {
      EXPECT_EQ(provisioned, c.hash);
      EXPECT_EQ(said, "");
      EXPECT_TRUE(config::PasswordMatchesHash("Tr1ton#4", c.hash));
      continue;
    }
    EXPECT_FALSE(provisioned);
    EXPECT_EQ(said, std::string("kvhost: factory password hash refused: it is ") + c.what +
                        ", and only yescrypt ($y$), SHA-512 ($6$), SHA-256 ($5$) and bcrypt "
                        "($2a$, $2b$, $2y$) hashes are accepted; no factory password is set\n");
    // A refused hash matches nothing, not even the right password.
    EXPECT_FALSE(config::PasswordMatchesHash("Tr1ton#4", c.hash));
  }
  // The right password against a DES hash: refused as with no hash, the first rejection's
  // text.
  ScopedEnv var(kHashVariable, des);
  testing::internal::CaptureStderr();
  // Refusal through CheckPassword returns 0, names the scheme on standard error and shows one
  // Password Error dialog.
  EXPECT_EQ(config::CheckPassword("Tr1ton#4"), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("traditional DES"), std::string::npos);
  ASSERT_EQ(h.dialogs.boxes.size(), 1u);
  EXPECT_EQ(h.dialogs.boxes[0].caption, "Password Error");
}

TEST_F(HashSource, GarbageHashesAcceptNothing) {
  for (const char* garbage :
       {"*", "!", "x", "$6$", "$6$salt$", "$99$abc$def", "$y$j9T$", "not a hash at all"}) {
    SCOPED_TRACE(garbage);
    // Every entry fails against every malformed hash, including an entry identical to the hash
    // string.
    for (const char* entry : {"", "123456789", "not a hash at all", "$6$salt$xx"})
      EXPECT_FALSE(config::PasswordMatchesHash(entry, garbage));
  }
}

TEST_F(HashSource, TheFirstRejectionOfTheRunSaysSoAndEveryLaterOneAsksForCapsLock) {
  ScopedEnv var(kHashVariable, MakeHash(kPassword));
  // A match returns 1, opens no dialog and is not counted.
  EXPECT_EQ(config::CheckPassword(kPassword), 1);
  EXPECT_TRUE(h.dialogs.boxes.empty());
  EXPECT_EQ(config::CheckPassword("wrong one"), 0);
  // A success between rejections does not bring the first-rejection text back.
  EXPECT_EQ(config::CheckPassword(kPassword), 1);
  EXPECT_EQ(config::CheckPassword("Tr1ton"), 0);
  EXPECT_EQ(config::CheckPassword("TR1TON#42"), 0);
  ASSERT_EQ(h.dialogs.boxes.size(), 3u);
  for (const auto& box : h.dialogs.boxes) EXPECT_EQ(box.caption, "Password Error");
  EXPECT_EQ(h.dialogs.boxes[0].text,
            "You Must Enter a Valid Password to Change the Hardware Configuration or Analog "
            "Calibration");
  EXPECT_EQ(h.dialogs.boxes[1].text, "An Invalid Password Was Entered -- Please Check Caps Lock");
  EXPECT_EQ(h.dialogs.boxes[2].text, h.dialogs.boxes[1].text);
  EXPECT_EQ(config::FactorySettings.PasswordRejections, 3u);
  // No text shown anywhere holds what was typed.
  for (const auto& box : h.dialogs.boxes) EXPECT_EQ(box.text.find("TR1TON"), std::string::npos);
}

TEST_F(HashSource, NoHashRefusesEveryEntryAsAWrongOne) {
  ScopedEnv none(kHashVariable, std::nullopt);
  // With no hash, even the right password is refused, and the second refusal gets the caps-lock
  // text.
  EXPECT_EQ(config::CheckPassword(kPassword), 0);
  EXPECT_EQ(config::CheckPassword(kPassword), 0);
  ASSERT_EQ(h.dialogs.boxes.size(), 2u);
  EXPECT_EQ(h.dialogs.boxes[1].text, "An Invalid Password Was Entered -- Please Check Caps Lock");
}

}  // namespace
