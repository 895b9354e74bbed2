// The eight pages of the settings dialog, built from tables of their controls.
#pragma once

namespace orbeta {

class Tfparams;

class SettingsPages {
 public:
  static void Build(Tfparams& dialog);

 private:
  class Builder;
  static void BuildNavigator(Builder& b);
  static void BuildDesign(Builder& b);
  static void BuildUrls(Builder& b);
  static void BuildSecurity(Builder& b);
  static void BuildSystem(Builder& b);
  static void BuildLanguages(Builder& b);
  static void BuildKioskMode(Builder& b);
  static void BuildAdvanced(Builder& b);
};

}  // namespace orbeta
