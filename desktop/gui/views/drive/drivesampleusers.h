#pragma once

// Stand-in user names of the drive lists' sample rows until the back end serves real ones.
namespace drive_sample_users {
inline constexpr const char* You = "You";
inline constexpr const char* UserOne = "user.one";
inline constexpr const char* UserTwo = "user.two";
inline constexpr const char* UserThree = "user.three";
} // namespace drive_sample_users
