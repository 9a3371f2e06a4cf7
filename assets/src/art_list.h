// The art files of the pack, one line each, in the order their rules are tried (first match
// wins; a picture no rule matches is drawn by ChromeButton). A new scene's art goes into its own
// art_<scene>.cpp, which defines `ArtTable <Name>Art()`, and is registered here by one line.
BISCUIT_ART(KitArt)
BISCUIT_ART(FrontArt)
BISCUIT_ART(BathArt)
BISCUIT_ART(DressupArt)
BISCUIT_ART(FeedingArt)
BISCUIT_ART(SalonArt)
BISCUIT_ART(VetArt)
BISCUIT_ART(DogHouseArt)
BISCUIT_ART(PlayArt)
BISCUIT_ART(CraftArt)
BISCUIT_ART(SurgeryArt)
